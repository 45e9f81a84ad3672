// Starting other programs: the one way every program of the kit does it
// (the reader's picture viewer and book programs, the printer command,
// zdkbook's zdk and zdkindex).
//
// A child is started with posix_spawn from a path (searched nowhere) and
// its arguments, never through a shell unless the caller runs /bin/sh
// itself for a command line that is the user's own.  What the options can
// set up before the program runs: its working directory, its standard
// input (the caller's, /dev/null, or a pipe the caller writes), its standard
// output (the caller's, /dev/null, or a file) with standard error beside it
// or kept, and a process group of its own.  The child starts with no signal
// blocked and with SIGPIPE, SIGINT, SIGQUIT, SIGTERM and SIGHUP at their
// default actions (those the caller ignores stay ignored, as across any
// exec).
//
// A child that could not be started (no such program, not executable, a
// directory or log that cannot be opened) is told apart from one that ran
// and failed: Start returns false and says why; no exit status is made up.
// A started child's end is its exit status, or the signal that ended it.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ChildOptions {
  enum class Input { kInherit, kNull, kPipe };
  enum class Output { kInherit, kNull, kFile };

  // The child's working directory; "" keeps the caller's.
  std::string directory;
  Input input = Input::kInherit;
  // kPipe: the caller's end is non-blocking when this is set, so a child that
  // reads slowly cannot stall the caller.
  bool nonBlockingInput = false;
  Output output = Output::kInherit;
  // kFile: created (or emptied) with mode 0600 before the directory changes,
  // so a relative path is the caller's.
  std::string outputFile;
  // Standard error goes where standard output goes (with kInherit: stays).
  bool errorWithOutput = false;
  // A process group of its own, so that everything the child starts can be
  // signalled at once, and a Ctrl+C at the terminal reaches only the caller,
  // which passes it on (see ChildProcess::Signal).
  bool ownGroup = false;
  // The child has the terminal: while it runs the caller ignores SIGINT and
  // SIGQUIT (the keyboard's signals are the child's alone, as system() does),
  // and gets its own dispositions back when the child has ended.
  bool keyboardToChild = false;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  // A child still running is ended as by Stop and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program with arguments (argv[0] is program).  False when it
  // could not be started: StartFailure() then says why.  A child already
  // held is ended first.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const ChildOptions& options = {});
  // "program: reason" for the last failed Start, "" otherwise.
  const std::string& StartFailure() const { return failure_; }
  // The errno of the last failed Start, 0 otherwise.
  int StartError() const { return startError_; }

  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Input::kPipe: the caller's end, -1 when closed or not asked for.
  int InputDescriptor() const { return input_; }
  // Gives the child end of input.
  void CloseInput();

  // Waits for the child to end.  With no limit (negative) and no hook it
  // blocks; otherwise it looks every few milliseconds (at most about 50),
  // calls between() after each look, and gives up when between() returns
  // true or limitMs have passed.  True when the child has ended (or none was
  // running).
  bool Wait(int limitMs = -1, const std::function<bool()>& between = {});
  // Waits for the child to end, passing on to it, once, the Ctrl+C, SIGTERM
  // or SIGHUP the caller noted meanwhile (interrupts.h): a child in a group
  // of its own does not get the terminal's.
  void WaitPassingInterrupt();

  // After the end: the exit status, or 128 + the signal that ended it.
  int Status() const { return status_; }
  bool ExitedNormally() const { return exited_; }
  // The signal that ended the child, 0 when it exited.
  int EndSignal() const { return endSignal_; }

  // Sends sig to the child (its whole group when it has one of its own).
  void Signal(int sig);
  // Ends the child: its input closed, graceMs to exit, then SIGTERM (and
  // SIGCONT, since a stopped child takes it only when it runs), graceMs
  // more, then SIGKILL; reaped in every case.
  void Stop(int graceMs = 1000);

 private:
  void Ended(int waitStatus);
  void RestoreKeyboard();

  pid_t pid_ = -1;
  bool ownGroup_ = false;
  int input_ = -1;
  int status_ = -1;
  bool exited_ = false;
  int endSignal_ = 0;
  int startError_ = 0;
  std::string failure_;
  bool keyboardTaken_ = false;
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

// Runs program with arguments on the caller's terminal and waits (the
// keyboard's signals reach only the child meanwhile).  Returns the child's
// exit status, 128 + the signal that ended it, or 127 when it could not be
// started (then "program: reason" is written on standard error, as a shell
// would).
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments);

// The text in single quotes for /bin/sh, each embedded ' written as '\'',
// so that no character of it can change the command.
std::string ShellQuote(std::string_view text);

// Runs a command line of the user's through /bin/sh -c and waits (as
// RunAndWait).
int RunShellCommand(const std::string& commandLine);

}  // namespace host
