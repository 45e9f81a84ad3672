#include "host/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

}  // namespace

PrinterDevice::PrinterDevice(std::string destination) : destination_(std::move(destination)) {
  if (destination_.empty()) destination_ = kDefaultDestination;
}

PrinterDevice::~PrinterDevice() { EndJob(); }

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
  if (!IsCommand()) {
    try {
      std::string path = ResolveForCreate(destination_);
      fd_ = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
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
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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
      Fail(errno == EPIPE ? "the printer command stopped reading"
                          : std::string(std::strerror(errno)));
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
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

bool PrinterDevice::FinishCommand() {
  int status = 0;
  pid_t got;
  do {
    got = waitpid(child_, &status, 0);
  } while (got < 0 && errno == EINTR);
  child_ = -1;
  if (got < 0) {
    Fail(std::string("waitpid: ") + std::strerror(errno));
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    Fail("the printer command exited with status " + std::to_string(WEXITSTATUS(status)));
  else
    Fail("the printer command ended by signal " + std::to_string(WTERMSIG(status)));
  return false;
}

bool PrinterDevice::EndJob() {
  bool ok = !failed_;
  if (fd_ >= 0) {
    if (close(fd_) != 0 && errno != EINTR) {
      Fail(std::string("close: ") + std::strerror(errno));
      ok = false;
    }
    fd_ = -1;
  }
  if (child_ > 0 && !FinishCommand()) ok = false;
  failed_ = false;
  column_ = 0;
  return ok;
}

}  // namespace host
