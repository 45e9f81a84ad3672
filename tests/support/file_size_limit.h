// Limits the size of the files this process writes for one scope, so that a
// write beyond it fails (EFBIG) as it would on a full disk, for every thread;
// the signal such a write raises is ignored meanwhile.  Only tests include
// this.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <stdexcept>

namespace test_support {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit failed");
    struct rlimit limit = old_;
    limit.rlim_cur = bytes;
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  }
  ~FileSizeLimit() {
    // Giving back what was there before cannot be refused.
    (void)setrlimit(RLIMIT_FSIZE, &old_);
    (void)signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_;
  void (*oldHandler_)(int);
};

}  // namespace test_support
