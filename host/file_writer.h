// New files made on a thread of their own.
//
// A book build writes hundreds of small files, and on a journalling file
// system making each one costs the kernel more than the builder spends on
// its text.  A file handed to the writer is created and filled while the
// program goes on with the next one; the program learns how it went when it
// next asks (TakeFailures) or waits for all of them (Settle).
//
// Each file is created exclusively, as CreateNewFile of the file layer does:
// a file that appears under the name after it was handed over is never
// touched (its failure says EEXIST and carries back what it was to hold),
// and a file that cannot be written is removed again.  A name handed over
// counts as taken from then on, in any letter case, as a file made at once
// would.  The resolver's listings are told of the writer's files from its
// own threads (they are guarded for that), and its look for a free name
// never waits for the writer's work in the same directory.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace host {

class FileWriter {
 public:
  struct Failure {
    std::string path;    // host path of the file that was not made
    std::string bytes;   // what it was to hold ...
    std::string source;  // ... or the host path of the file it was to copy
    int error;           // errno; EEXIST: another file took the name first
  };

  FileWriter() = default;
  // Waits for every file handed over.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Hands over a new file under name holding bytes, with the given
  // permission bits (before the umask): its host path.  Nothing, and nothing
  // handed over (bytes left as they are), when a file or directory stands
  // under the name or a twin of it in another letter case.  Throws RunError
  // when the name cannot be resolved (76 for a missing directory).
  std::optional<std::string> CreateNewFile(std::string_view name, unsigned permissions, std::string&& bytes);
  // The same for a copy of the regular file source (53 when there is none),
  // opened now and read by the writer; the copy gets the source's execute
  // bits, as CopyFileBytes gives them.
  std::optional<std::string> CopyNewFile(std::string_view name, unsigned permissions, std::string_view source);
  // The same for a new file at the exact host path (a temporary name the
  // caller chose, beside a file it is to replace): nothing is resolved.
  void CreateFileAt(const std::string& path, unsigned permissions, std::string&& bytes);
  // Removes the file at the exact host path (one the caller made, or the old
  // file it swapped out), without a word when that fails: the removal of a
  // file frees its storage, which on some file systems costs more than
  // making it.
  void RemoveFileAt(const std::string& path);
  // The files that failed since the last call, in the order handed over,
  // without waiting for the rest.
  std::vector<Failure> TakeFailures();
  // Waits until every file handed over is made; then TakeFailures.
  std::vector<Failure> Settle();

 private:
  struct Job {
    std::string path;
    unsigned permissions;
    std::string bytes;
    int sourceFd;  // -1, or the file to copy (the job closes it)
    std::string source;
    bool remove = false;  // the job removes the file at path instead
  };
  std::optional<std::string> Hand(std::string_view name, Job job);
  void Run();
  void Make(Job& job);

  std::mutex mutex_;
  std::condition_variable work_;  // a job was queued, or the writer stops
  std::condition_variable done_;  // the queue ran empty, or room came free
  std::deque<Job> jobs_;
  std::vector<Failure> failures_;
  size_t queuedBytes_ = 0;  // bytes waiting to be written, held to a bound
  int working_ = 0;  // threads making a file now
  bool stopping_ = false;
  bool alone_ = false;  // no thread could be started: files are made at once
  std::vector<std::thread> threads_;
};

}  // namespace host
