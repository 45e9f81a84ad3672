#include "host/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/environment.h"
#include "host/run_error.h"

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

// The steps of every wait, and the time a cancelled command has to exit on
// end of input (and again after SIGTERM).
constexpr int kWaitStepMs = 50;
constexpr int kCancelGraceMs = 1000;

long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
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
  ChildOptions options;
  // Only the reader's end is non-blocking; the command reads as usual.
  options.input = ChildOptions::Input::kPipe;
  options.nonBlockingInput = true;
  // The spooler's chatter ("request id is ...") would land on the reader's
  // screen.
  options.output = ChildOptions::Output::kNull;
  options.errorWithOutput = true;
  // A process group of its own, so that a cancelled job can end the command
  // with everything it started.
  options.ownGroup = true;
  if (!command_.Start("/bin/sh", {"-c", command}, options)) {
    Fail("cannot run " + command_.StartFailure());
    return false;
  }
  fd_ = command_.InputDescriptor();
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

bool PrinterDevice::FinishCommand() {
  if (!command_.Wait(-1, [this] { return AskToCancel(); })) {
    cancelled_ = true;
    Fail("cancelled");
    EndCommand();
    return false;
  }
  if (failed_) return false;
  if (command_.ExitedNormally() && command_.Status() == 0) return true;
  if (command_.ExitedNormally())
    Fail("the printer command exited with status " + std::to_string(command_.Status()));
  else if (command_.EndSignal() != 0)
    Fail("the printer command ended by signal " + std::to_string(command_.EndSignal()));
  else
    Fail("the printer command's end could not be told");
  return false;
}

// A cancelled job's end: end of input, a short while to exit, then the
// command's process group is terminated, and killed if it stays.
void PrinterDevice::EndCommand() {
  CloseDevice();
  command_.Stop(kCancelGraceMs);
}

// The job's descriptor: a command's input belongs to its child.
void PrinterDevice::CloseDevice() {
  if (IsCommand())
    command_.CloseInput();
  else if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
}

void PrinterDevice::Reset() {
  fd_ = -1;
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
  if (fd_ >= 0 && !IsCommand()) {
    if (close(fd_) != 0 && errno != EINTR) {
      Fail(std::string("close: ") + std::strerror(errno));
      ok = false;
    }
    fd_ = -1;
  }
  if (IsCommand()) {
    CloseDevice();
    if (command_.Running() && !FinishCommand()) ok = false;
  }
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
