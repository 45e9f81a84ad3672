/*
 * Runs a program through posix_spawn and follows it until it is reaped. Start prepares the child's
 * files, signals and process group, then keeps its pid and the writing end of its input pipe. Wait
 * reaps the child, and Ended turns the wait status into the exit state; Stop forces an end in
 * growing steps. While the keyboard is lent to the child, this process ignores SIGINT and SIGQUIT,
 * so each way out has to go through RestoreKeyboard.
 */
#include "host/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/console.h"
#include "host/interrupts.h"

extern char** environ;

namespace host {

namespace {

constexpr int kLongestLookMs = 50;

// Monotonic, so setting the system clock cannot stretch or cut a wait.
long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1000000L};
  // An interrupted nanosleep leaves the remaining time in pause, so the loop sleeps only the rest.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

bool Ignored(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

// The spawn's file actions and attributes, given back however Start leaves.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  // A copy would destroy the same spawn objects twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

ChildProcess::~ChildProcess() {
  if (Running()) Stop();
  CloseInput();
  RestoreKeyboard();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildOptions& options) {
  if (Running()) Stop();
  CloseInput();
  failure_.clear();
  startError_ = 0;
  status_ = -1;
  exited_ = false;
  endSignal_ = 0;
  ownGroup_ = options.ownGroup;

  // argv points into these strings, so they must all be in place before the pointers are taken and
  // must live until posix_spawn returns.
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  auto fail = [&](int error) {
    startError_ = error;
    failure_ = program + ": " + std::strerror(error);
    return false;
  };

  SpawnSetup setup;
  int ends[2] = {-1, -1};
  if (options.input == ChildOptions::Input::kPipe) {
    // Close-on-exec keeps both ends out of other children; a stray copy of the writing end would
    // keep the reader from seeing end of file. The dup2 below gives the child a standard input
    // without that flag.
    if (pipe2(ends, O_CLOEXEC) != 0) return fail(errno);
    if (options.nonBlockingInput) fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    posix_spawn_file_actions_adddup2(&setup.actions, ends[0], STDIN_FILENO);
  } else if (options.input == ChildOptions::Input::kNull) {
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (options.output == ChildOptions::Output::kNull)
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  else if (options.output == ChildOptions::Output::kFile)
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, options.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  // File actions run in the order added, so standard output must already be redirected when it is
  // copied to standard error.
  if (options.errorWithOutput && options.output != ChildOptions::Output::kInherit)
    posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
  // Added last, so a relative outputFile is opened from the parent's directory, while a relative
  // program path is resolved in the new one.
  if (!options.directory.empty())
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.directory.c_str());

  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // Asked before SIGINT and SIGQUIT are ignored below. Asked later, they would look ignored
  // already, and the child would inherit that and miss Ctrl+C.
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
    if (!Ignored(sig)) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.ownGroup) {
    // Group 0 means a new group numbered by the child's own pid, which is what Signal relies on
    // when it negates pid_.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&setup.attributes, flags);

  if (options.keyboardToChild) {
    // Before the child exists, so that no Ctrl+C falls between.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
    keyboardTaken_ = true;
  }
  pid_t pid = -1;
  // glibc's posix_spawn waits for the exec, so a program that cannot run
  // (and a file action that fails) is its result, not the child's status.
  const int spawned =
      posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
  // The parent gives up its reading end, so that writes fail once the child's side has closed
  // instead of filling a pipe nobody reads.
  if (ends[0] >= 0) close(ends[0]);
  if (spawned != 0) {
    if (ends[1] >= 0) close(ends[1]);
    RestoreKeyboard();
    return fail(spawned);
  }
  pid_ = pid;
  input_ = ends[1];
  return true;
}

void ChildProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

// The flag makes repeated calls harmless: the saved handlers are put back once and do not
// overwrite any set later.
void ChildProcess::RestoreKeyboard() {
  if (!keyboardTaken_) return;
  sigaction(SIGINT, &savedInt_, nullptr);
  sigaction(SIGQUIT, &savedQuit_, nullptr);
  keyboardTaken_ = false;
}

void ChildProcess::Ended(int waitStatus) {
  pid_ = -1;
  exited_ = WIFEXITED(waitStatus);
  endSignal_ = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
  // Death by a signal is reported as shells do it: SIGKILL, 9, gives 137.
  status_ = exited_ ? WEXITSTATUS(waitStatus) : 128 + endSignal_;
  RestoreKeyboard();
}

// The callback always returns false, so the wait goes on until the child is gone; the interrupt is
// forwarded only once.
void ChildProcess::WaitPassingInterrupt() {
  bool passedOn = false;
  Wait(-1, [&] {
    if (!passedOn && PendingInterrupt() != 0) {
      Signal(PendingInterrupt());
      passedOn = true;
    }
    return false;
  });
}

// True means there is no child left to wait for, even if its status could not be had; false means
// the limit passed or between asked to leave, with the child still running. A limit of 0 looks
// once.
bool ChildProcess::Wait(int limitMs, const std::function<bool()>& between) {
  if (!Running()) return true;
  int waitStatus = 0;
  if (limitMs < 0 && !between) {
    pid_t got;
    do {
      got = waitpid(pid_, &waitStatus, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid_) {
      Ended(waitStatus);
    } else {
      // Reaped elsewhere (SIGCHLD ignored): nothing more can be told.
      pid_ = -1;
      RestoreKeyboard();
    }
    return true;
  }
  const long start = NowMs();
  int step = 1;
  for (;;) {
    const pid_t got = waitpid(pid_, &waitStatus, WNOHANG);
    if (got == pid_) {
      Ended(waitStatus);
      return true;
    }
    if (got < 0 && errno != EINTR) {
      pid_ = -1;
      RestoreKeyboard();
      return true;
    }
    if (between && between()) return false;
    if (limitMs >= 0 && NowMs() - start >= limitMs) return false;
    // Quick children are reaped at once, slow ones looked at every step.
    SleepMs(step);
    // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, so a limit may be overrun by about one
    // pause.
    step = std::min(step * 2, kLongestLookMs);
  }
}

void ChildProcess::Signal(int sig) {
  // pid_ is -1 after reaping, and kill with -1 would signal every process within reach.
  if (!Running()) return;
  kill(ownGroup_ ? -pid_ : pid_, sig);
}

// End of input comes first, for a child that finishes by itself. SIGCONT follows SIGTERM because a
// stopped child cannot act on it until continued. SIGKILL comes after two grace periods.
void ChildProcess::Stop(int graceMs) {
  CloseInput();
  if (!Running()) return;
  if (Wait(graceMs)) return;
  Signal(SIGTERM);
  Signal(SIGCONT);
  if (Wait(graceMs)) return;
  Signal(SIGKILL);
  Wait();
}

int RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  ChildOptions options;
  options.keyboardToChild = true;
  ChildProcess child;
  if (!child.Start(program, arguments, options)) {
    ConsoleWriteErrorBytes(child.StartFailure() + "\n");
    // The shell's number for a command that could not be run; a child exiting with 127 looks the
    // same.
    return 127;
  }
  child.Wait();
  return child.Status();
}

// A quote inside closes the quoted part, adds an escaped quote and opens a new one: it's becomes
// 'it'\''s'. Empty text becomes '', still one word.
std::string ShellQuote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += "'";
  return out;
}

// The shell interprets the whole line, so a word to be taken literally has to pass through
// ShellQuote first.
int RunShellCommand(const std::string& commandLine) {
  return RunAndWait("/bin/sh", {"-c", commandLine});
}

}  // namespace host
