#include "host/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_names.h"

namespace host {

namespace {
// Files waiting to be written hold their bytes: beyond this the program
// waits for the writer rather than hold more.
constexpr size_t kMaxQueuedBytes = size_t{64} << 20;
// An idle writer is woken for a few files at a time: waking it costs the
// program about as much as a small file does.
constexpr size_t kFilesPerWake = 8;
}  // namespace

FileWriter::~FileWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  if (thread_.joinable()) thread_.join();
}

std::optional<std::string> FileWriter::CreateNewFile(std::string_view name, unsigned permissions,
                                                     std::string&& bytes, unsigned executeBits) {
  std::optional<std::string> free = ResolveFreeName(name);
  if (!free) return std::nullopt;
  std::string path = std::move(*free);
  std::unique_lock<std::mutex> lock(mutex_);
  auto roomFor = [&] { return queuedBytes_ == 0 || queuedBytes_ + bytes.size() <= kMaxQueuedBytes; };
  if (!roomFor()) {
    work_.notify_one();
    done_.wait(lock, roomFor);
  }
  queuedBytes_ += bytes.size();
  jobs_.push_back({path, permissions, executeBits & 0111, std::move(bytes)});
  if (!thread_.joinable()) thread_ = std::thread(&FileWriter::Run, this);
  // A writer busy with a file takes the next without being woken.
  const bool wake = !working_ && jobs_.size() >= kFilesPerWake;
  lock.unlock();
  if (wake) work_.notify_one();
  return path;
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
    work_.notify_one();
    done_.wait(lock, [&] { return jobs_.empty() && !working_; });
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
    working_ = true;
    lock.unlock();
    Make(job);
    lock.lock();
    working_ = false;
    queuedBytes_ -= size;
    done_.notify_all();
  }
}

// On the writer's thread: what CreateNewFile in the file layer does, with the
// failure kept instead of thrown.
void FileWriter::Make(Job& job) {
  int fd = -1, failure = 0;
  // Made and noted as one step: the program's next look into the directory
  // must not find it changed by a file its listing does not hold yet.
  ChangeDirectoryEntry(job.path, true, [&] {
    fd = open(job.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(job.permissions));
    if (fd < 0) failure = errno;
    return fd >= 0;
  });
  if (fd >= 0) {
    for (size_t at = 0; at < job.bytes.size() && failure == 0;) {
      ssize_t n = write(fd, job.bytes.data() + at, job.bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) failure = n < 0 ? errno : EIO;
      else at += static_cast<size_t>(n);
    }
    struct stat st;
    if (failure == 0 && job.executeBits != 0 && fstat(fd, &st) == 0 &&
        fchmod(fd, (st.st_mode & 07777 & ~0111u) | job.executeBits) != 0)
      failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) ChangeDirectoryEntry(job.path, false, [&] { return unlink(job.path.c_str()) == 0; });
  }
  if (failure == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back({job.path, std::move(job.bytes), job.executeBits, failure});
}

}  // namespace host
