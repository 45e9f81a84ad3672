#include "host/terminal_signals.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Storage for the handlers: fixed-size, written only while the signals that
// read it are blocked, read with nothing but async-signal-safe calls.
struct HeldTerminal {
  volatile sig_atomic_t held = 0;
  volatile sig_atomic_t child = 0;  // the terminal is lent to a child program
  int fd = 0;
  termios original{};
  termios program{};
  char restore[256] = {};
  size_t restoreLength = 0;
  char enter[256] = {};
  size_t enterLength = 0;
  int wakePipe[2] = {-1, -1};
  volatile sig_atomic_t termination = 0;
  volatile sig_atomic_t resize = 0;
  bool installed = false;
};

HeldTerminal& Held() {
  static HeldTerminal held;
  return held;
}

// A write may take only part of the bytes, so the rest is sent in further rounds. An interrupted
// write is repeated; on another error, or when nothing is taken, the rest is dropped so that a
// handler cannot loop for ever.
void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void Wake() {
  HeldTerminal& h = Held();
  // The pipe does not block. When it is full the byte is lost without harm, because the reader
  // already has something to wake it.
  if (h.wakePipe[1] >= 0) {
    char c = 1;
    ssize_t ignored = write(h.wakePipe[1], &c, 1);
    (void)ignored;
  }
}

void RestoreFromHandler() {
  HeldTerminal& h = Held();
  if (!h.held) return;
  // Cleared before the restore, so a second signal arriving in the middle finds nothing to do.
  h.held = 0;
  WriteAll(h.fd, h.restore, h.restoreLength);
  tcsetattr(h.fd, TCSADRAIN, &h.original);
}

void OnTermination(int sig) {
  HeldTerminal& h = Held();
  // Ctrl+C typed for a child program reaches the whole process group; it is
  // the child's, as with system().
  if (h.child && sig == SIGINT) return;
  // With SIGTERM while the terminal is held, the first is stored below and the second ends the
  // program here.
  if (h.termination != 0 || (!h.held && !h.child)) {
    // Asked again (or nothing to wait for): do not wait for the program.
    RestoreFromHandler();
    EndBySignal(sig);
  }
  h.termination = sig;
  Wake();
}

void OnCrash(int sig) {
  RestoreFromHandler();
  static const char kReport[] = "\nThe program stopped on an internal error (signal ";
  WriteAll(2, kReport, sizeof kReport - 1);
  char digits[4];
  int n = 0;
  int s = sig;
  do {
    // Digits come out last first: 10 is stored as 0, 1 and the next loop prints it backwards.
    digits[n++] = static_cast<char>('0' + s % 10);
    s /= 10;
  } while (s > 0 && n < 4);
  while (n > 0) WriteAll(2, &digits[--n], 1);
  WriteAll(2, ").  Backtrace:\n", 15);
  void* frames[48];
  int count = backtrace(frames, 48);
  backtrace_symbols_fd(frames, count, 2);
  EndBySignal(sig);
}

void OnResize(int) {
  Held().resize = 1;
  Wake();
}

void OnStop(int) {
  HeldTerminal& h = Held();
  bool wasHeld = h.held;
  RestoreFromHandler();
  (void)signal(SIGTSTP, SIG_DFL);  // a handler has no one to tell of a failure
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  (void)raise(SIGTSTP);
  // Continued.
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  if (wasHeld) {
    tcsetattr(h.fd, TCSADRAIN, &h.program);
    WriteAll(h.fd, h.enter, h.enterLength);
    h.held = 1;
  }
  h.resize = 1;
  Wake();
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

void RestoreAtExit() { RestoreFromHandler(); }

void InstallOnce() {
  HeldTerminal& h = Held();
  if (h.installed) return;
  h.installed = true;
  if (pipe(h.wakePipe) == 0) {
    for (int fd : h.wakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) Install(sig, OnTermination, SA_RESTART);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    Install(sig, OnCrash, SA_RESETHAND | SA_NODEFER);
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnResize, SA_RESTART);
  (void)std::atexit(RestoreAtExit);  // the handlers restore the terminal all the same
}

size_t CopyBytes(char* target, size_t capacity, const std::string& bytes) {
  size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  std::memcpy(target, bytes.data(), n);  // NOLINT(bugprone-not-null-terminated-result): bytes with a count, no C string
  return n;
}

// Keeps the handlers from reading the storage while it changes.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~BlockedSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

}  // namespace

void HoldTerminal(const TerminalModes& modes) {
  // Comes first because it also constructs the static record before a handler that uses it can
  // run.
  InstallOnce();
  BlockedSignals blocked;
  HeldTerminal& h = Held();
  h.fd = modes.fd;
  h.original = modes.original;
  h.program = modes.program;
  h.restoreLength = CopyBytes(h.restore, sizeof h.restore, modes.restoreBytes);
  h.enterLength = CopyBytes(h.enter, sizeof h.enter, modes.enterBytes);
  h.held = 1;
  h.child = 0;
}

void ReleaseTerminal(bool forChild) {
  BlockedSignals blocked;
  Held().held = 0;
  Held().child = forChild ? 1 : 0;
}

int TerminalWakeFd() {
  InstallOnce();
  return Held().wakePipe[0];
}

void DrainTerminalWake() {
  int fd = Held().wakePipe[0];
  if (fd < 0) return;
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

bool TakeResizeRequest() {
  HeldTerminal& h = Held();
  if (!h.resize) return false;
  h.resize = 0;
  return true;
}

// The value is not cleared by reading, so a later termination signal still counts as the second
// one.
int PendingTerminationSignal() { return Held().termination; }

void EndBySignal(int sig) {
  (void)signal(sig, SIG_DFL);  // the program ends either way below
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  (void)raise(sig);
  _exit(128 + sig);
}

}  // namespace host
