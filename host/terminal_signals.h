// Signals around the full-screen terminal.
//
// A full-screen program leaves the terminal in raw mode with mouse reports on
// and the alternate screen shown; every way out must give it back.  This
// module keeps the bytes and the terminal modes that do so, in storage a
// signal handler may use (the one place where the kit keeps process-wide
// state: a handler has no other way to reach it), and installs:
//   - SIGTERM, SIGINT, SIGHUP: the first one is noted and wakes the input
//     wait (TerminalWakeFd); the program ends by it at its next input read,
//     after its own clean-up.  A second one restores the terminal at once
//     and ends the program.
//   - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restore the terminal, write
//     a short report with a backtrace to standard error, end by the signal.
//   - SIGWINCH: noted and wakes the input wait, which repaints.
//   - SIGTSTP: the terminal is restored before the program stops; SIGCONT
//     takes it again and asks for a repaint.
// An exit through std::exit while the terminal is held also restores it.
#pragma once

#include <termios.h>

#include <string>

namespace host {

struct TerminalModes {
  int fd = 0;                // the terminal
  termios original{};        // as the program found it
  termios program{};         // raw, as the program uses it
  std::string restoreBytes;  // leave: mouse off, cursor back, normal screen
  std::string enterBytes;    // take again after a stop: alternate screen, mouse on
};

// Installs the handlers (the first time) and makes modes the ones to restore.
void HoldTerminal(const TerminalModes& modes);
// The terminal is given back for good, or lent to a child program: the
// handlers restore nothing until HoldTerminal again.  While a child has it,
// SIGINT is the child's and is ignored here; SIGTERM and SIGHUP are noted.
void ReleaseTerminal(bool forChild);

// Readable when a signal has arrived; DrainTerminalWake empties it.
int TerminalWakeFd();
void DrainTerminalWake();
// A resize or a continue since the last call.
bool TakeResizeRequest();
// The termination signal received, or 0.
int PendingTerminationSignal();
// Ends the process by sig, with its default action.
[[noreturn]] void EndBySignal(int sig);

}  // namespace host
