#include "host/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/environment.h"
#include "host/run_error.h"

extern char** environ;

namespace host {

namespace {

// Blocks SIGPIPE for the lifetime of the guard, so a write into a pipe whose
// reader has gone fails with EPIPE instead of ending the program; a SIGPIPE
// raised meanwhile is taken off the pending set before the old mask returns.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &saved_);
  }
  ~SigpipeGuard() {
    if (!wasPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        timespec zero{0, 0};
        sigtimedwait(&pipeOnly_, nullptr, &zero);
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipeOnly_;
  sigset_t saved_;
  bool wasPending_ = false;
};

// The steps of every wait, the time a cancelled command has to exit on end
// of input, and the time it has after SIGTERM.
constexpr int kWaitStepMs = 50;
constexpr int kCancelGraceMs = 1000;
constexpr int kTerminateGraceMs = 1000;

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

PrinterDevice::PrinterDevice(std::string destination) : destination_(std::move(destination)) {
  if (destination_.empty()) destination_ = kDefaultDestination;
}

PrinterDevice::~PrinterDevice() {
  // Whoever set the hook may be gone already.
  waitHook_ = nullptr;
  EndJob();
}

std::string PrinterDevice::DestinationFromEnvironment() {
  std::string value = GetEnvironment("ZDT_PRINTER");
  return value.empty() ? std::string(kDefaultDestination) : value;
}

bool PrinterDevice::IsCommand() const { return !destination_.empty() && destination_[0] == '|'; }

void PrinterDevice::SetWidth(int width) { width_ = width; }

void PrinterDevice::Fail(const std::string& why) {
  if (!failed_) failure_ = why;
  failed_ = true;
}

bool PrinterDevice::Open() {
  if (failed_) return false;
  if (fd_ >= 0) return true;
  failure_.clear();
  cancelled_ = false;
  lastHookMs_ = 0;
  if (!IsCommand()) {
    try {
      std::string path = ResolveForCreate(destination_);
      // Without blocking: a FIFO that nobody reads fails here (ENXIO), and a
      // busy device is waited for in steps like a slow command.
      fd_ = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
      if (fd_ < 0) {
        Fail(destination_ + ": " + std::strerror(errno));
        return false;
      }
    } catch (const RunError& e) {
      Fail(e.what());
      return false;
    }
    return true;
  }

  std::string command = destination_.substr(1);
  if (Trim(command).empty()) {
    Fail("no printer command after \"|\"");
    return false;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    Fail(std::string("pipe: ") + std::strerror(errno));
    return false;
  }
  // Only the reader's end is non-blocking; the command reads as usual.
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // The spooler's chatter ("request id is ...") would land on the reader's
  // screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipeOnly;
  sigemptyset(&none);
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipeOnly);
  // A process group of its own, so that a cancelled job can end the command
  // with everything it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  int spawned =
      posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (spawned != 0) {
    close(ends[1]);
    Fail(std::string("cannot run /bin/sh: ") + std::strerror(spawned));
    return false;
  }
  child_ = pid;
  fd_ = ends[1];
  return true;
}

bool PrinterDevice::Send(std::string_view bytes) {
  if (!Open()) return false;
  SigpipeGuard guard;
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (!WaitWritable()) return false;
        continue;
      }
      Fail(errno == EPIPE ? "the printer command stopped reading"
                          : std::string(std::strerror(errno)));
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// One step of waiting for the device to take bytes again; false when the
// job was cancelled meanwhile.
bool PrinterDevice::WaitWritable() {
  pollfd ready{fd_, POLLOUT, 0};
  if (poll(&ready, 1, kWaitStepMs) < 0 && errno != EINTR) {
    Fail(std::string("poll: ") + std::strerror(errno));
    return false;
  }
  if (AskToCancel()) {
    cancelled_ = true;
    Fail("cancelled");
    return false;
  }
  return true;
}

// The hook, at most once a step however often the device wakes up.
bool PrinterDevice::AskToCancel() {
  if (!waitHook_) return false;
  long now = NowMs();
  if (lastHookMs_ != 0 && now - lastHookMs_ < kWaitStepMs) return false;
  lastHookMs_ = now;
  return waitHook_();
}

bool PrinterDevice::WriteText(std::string_view bytes) {
  if (failed_) return false;
  bool breaks = width_ > 0 && width_ != 255;
  std::string out;
  out.reserve(bytes.size() + 2);
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      column_ = 0;
    } else {
      if (breaks && column_ >= width_) {
        out += "\r\n";
        column_ = 0;
      }
      ++column_;
    }
    out += c;
  }
  return Send(out);
}

bool PrinterDevice::WriteRaw(std::string_view bytes) {
  if (failed_) return false;
  size_t lastEnd = bytes.find_last_of("\r\n");
  if (lastEnd != std::string_view::npos) column_ = 0;
  return Send(bytes);
}

bool PrinterDevice::WriteLineEnd() { return WriteRaw("\r\n"); }

// Waits for the command to exit, at most limitMs (no limit when negative),
// asking the hook between steps when askHook is set.  1: it exited (status
// set), 0: the time is up, -1: the hook cancelled.
int PrinterDevice::WaitForCommand(int& status, int limitMs, bool askHook) {
  const long start = NowMs();
  int step = 1;
  for (;;) {
    pid_t got = waitpid(child_, &status, WNOHANG);
    if (got == child_) return 1;
    if (got < 0 && errno != EINTR) {
      status = 0;
      Fail(std::string("waitpid: ") + std::strerror(errno));
      return 1;
    }
    if (askHook && AskToCancel()) return -1;
    if (limitMs >= 0 && NowMs() - start >= limitMs) return 0;
    // Quick commands are reaped at once, slow ones looked at every step.
    SleepMs(step);
    step = std::min(step * 2, kWaitStepMs);
  }
}

bool PrinterDevice::FinishCommand() {
  int status = 0;
  if (WaitForCommand(status, -1, true) < 0) {
    cancelled_ = true;
    Fail("cancelled");
    EndCommand();
    return false;
  }
  child_ = -1;
  if (failed_) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    Fail("the printer command exited with status " + std::to_string(WEXITSTATUS(status)));
  else
    Fail("the printer command ended by signal " + std::to_string(WTERMSIG(status)));
  return false;
}

// A cancelled job's end: end of input, a short while to exit, then the
// command's process group is terminated, and killed if it stays.
void PrinterDevice::EndCommand() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (child_ <= 0) return;
  int status = 0;
  if (WaitForCommand(status, kCancelGraceMs, false) == 0) {
    kill(-child_, SIGTERM);
    kill(-child_, SIGCONT);  // a stopped command takes it only when it runs
    if (WaitForCommand(status, kTerminateGraceMs, false) == 0) {
      kill(-child_, SIGKILL);
      while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  child_ = -1;
}

void PrinterDevice::Reset() {
  fd_ = -1;
  child_ = -1;
  failed_ = false;
  column_ = 0;
}

bool PrinterDevice::EndJob() {
  if (!JobOpen()) return true;
  if (cancelled_) {
    EndCommand();
    Reset();
    return false;
  }
  bool ok = !failed_;
  if (fd_ >= 0) {
    if (close(fd_) != 0 && errno != EINTR) {
      Fail(std::string("close: ") + std::strerror(errno));
      ok = false;
    }
    fd_ = -1;
  }
  if (child_ > 0 && !FinishCommand()) ok = false;
  Reset();
  return ok;
}

void PrinterDevice::CancelJob() {
  if (!JobOpen()) return;
  cancelled_ = true;
  Fail("cancelled");
  EndCommand();
  Reset();
}

}  // namespace host
