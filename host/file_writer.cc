#include "host/file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "host/dos_names.h"
#include "host/files.h"
#include "host/system_info.h"

namespace host {

namespace {
// Files waiting to be written hold their bytes: beyond this the program
// waits for the writer rather than hold more.
constexpr size_t kMaxQueuedBytes = size_t{64} << 20;
// An idle writer is woken for a few files at a time: waking it costs the
// program about as much as a small file does.
constexpr size_t kFilesPerWake = 8;
// Files are made by up to this many threads (leaving a processor to the
// program): the kernel makes one file in a directory at a time, but writes
// the bytes of others meanwhile.
constexpr unsigned kMaxThreads = 3;

size_t ThreadCount() {
  const unsigned processors = UsableProcessors();
  return processors <= 2 ? 1 : std::min(kMaxThreads, processors - 1);
}

}  // namespace

FileWriter::~FileWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::optional<std::string> FileWriter::CreateNewFile(std::string_view name, unsigned permissions,
                                                     std::string&& bytes) {
  std::optional<std::string> path = ResolveFreeName(name);
  if (!path) return std::nullopt;
  NoteDirectoryEntry(*path, true);
  return Hand(*path, Job{*path, permissions, std::move(bytes), -1, ""});
}

void FileWriter::CreateFileAt(const std::string& path, unsigned permissions, std::string&& bytes) {
  NoteDirectoryEntry(path, true);
  Hand(path, Job{path, permissions, std::move(bytes), -1, ""});
}

void FileWriter::RemoveFileAt(const std::string& path) {
  Job job{path, 0, "", -1, ""};
  job.remove = true;
  Hand(path, std::move(job));
}

std::optional<std::string> FileWriter::CopyNewFile(std::string_view name, unsigned permissions,
                                                   std::string_view source) {
  std::optional<std::string> path = ResolveFreeName(name);
  if (!path) return std::nullopt;
  std::string from;
  const int fd = OpenForCopying(source, from);
  NoteDirectoryEntry(*path, true);
  return Hand(*path, Job{*path, permissions, "", fd, from});
}

std::optional<std::string> FileWriter::Hand(std::string_view path, Job job) {
  std::unique_lock<std::mutex> lock(mutex_);
  const size_t size = job.bytes.size();
  auto roomFor = [&] { return queuedBytes_ == 0 || queuedBytes_ + size <= kMaxQueuedBytes; };
  if (!roomFor()) {
    work_.notify_one();
    done_.wait(lock, roomFor);
  }
  if (threads_.empty() && !alone_) {
    try {
      for (size_t i = ThreadCount(); i > 0; --i) threads_.emplace_back(&FileWriter::Run, this);
    } catch (const std::system_error&) {
      // No thread to be had (a limit on processes): the threads that did
      // start make the files; with none, each is made as it is handed over.
      alone_ = threads_.empty();
    }
  }
  if (alone_) {
    lock.unlock();
    Make(job);
    return std::string(path);
  }
  queuedBytes_ += size;
  jobs_.push_back(std::move(job));
  // A thread busy with a file takes the next without being woken.
  const bool wake = working_ < static_cast<int>(threads_.size()) && jobs_.size() >= kFilesPerWake;
  lock.unlock();
  if (wake) work_.notify_one();
  return std::string(path);
}

std::vector<FileWriter::Failure> FileWriter::TakeFailures() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Failure> taken;
  taken.swap(failures_);
  return taken;
}

std::vector<FileWriter::Failure> FileWriter::Settle() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!jobs_.empty()) work_.notify_all();
    done_.wait(lock, [&] { return jobs_.empty() && working_ == 0; });
  }
  return TakeFailures();
}

void FileWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to make
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    const size_t size = job.bytes.size();
    ++working_;
    lock.unlock();
    try {
      Make(job);
    } catch (...) {
      // Only memory can run out here; the file is reported as not made.
      std::lock_guard<std::mutex> guard(mutex_);
      failures_.push_back({job.path, "", job.source, ENOMEM});
    }
    lock.lock();
    --working_;
    queuedBytes_ -= size;
    done_.notify_all();
  }
}

// On the writer's thread: what CreateNewFile (or a copy) of the file layer
// does, with the failure kept instead of thrown.
void FileWriter::Make(Job& job) {
  if (job.remove) {
    ChangeDirectoryEntry(job.path, false, [&] { return unlink(job.path.c_str()) == 0; });
    return;
  }
  const int failure = MakeNewFileAt(job.path, job.permissions, job.bytes, job.sourceFd);
  if (job.sourceFd >= 0) close(job.sourceFd);
  // The name was noted as taken when it was handed over; with nothing made
  // under it (and no other file there), it is free again.
  struct stat st;
  if (failure != 0 && failure != EEXIST && lstat(job.path.c_str(), &st) != 0) NoteDirectoryEntry(job.path, false);
  if (failure == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back({job.path, std::move(job.bytes), job.source, failure});
}

}  // namespace host
