// The terminal display (ncursesw): the model in the middle of the terminal
// (PlaceGrid: blank around it when it is smaller, re-centred after a resize;
// a model sized to the terminal fills it), keys and mouse from the
// terminal's reports, the mouse's cells moved onto the grid.
//
// Output: each cell as terminal_look.h decides: the code page 437 glyph in
// Unicode (the control range included: 0x10 ►, 0x18 ↑, 0x7F ⌂), or its ASCII
// stand-in in a locale that is not UTF-8; DOS colour numbers mapped to the
// terminal's, or attributes only without colours or with NO_COLOR; links
// underlined.  Only rows that differ from what the terminal shows are
// written; the cursor's shape by DECSCUSR (a low block for scan lines 5-7, a
// full block for 0-7; the Linux console by its own codes).  A terminal
// smaller than 80 x 24 shows a request to enlarge it, wrapped to its width,
// until it is large enough; a resize repaints everything and ends a wait.
//
// Input: raw mode (Ctrl+C and Ctrl+S arrive as keys, no signals, no flow
// control); Ctrl+Z suspends the program as the terminal's driver would
// (SIGTSTP to its process group; the terminal is restored while it is
// stopped and the screen repainted when it goes on); bytes decoded by key_decoder.h with the lone-Esc delay, and on
// the Linux console the Shift and Ctrl held when a key is taken asked of the
// console, which sends the same bytes with and without them; mouse
// reports in SGR form (X10 understood too) unless ZDT_MOUSE=0 or the terminal
// has no mouse.  Waiting blocks in poll(2) on the terminal, the resize and
// the signal wake-ups; nothing spins.
//
// Restoring: Close (also run by the destructor) leaves curses mode, turns
// the mouse reports off and gives back the cursor.  SIGTERM, SIGINT and
// SIGHUP from outside run the termination action at the next input read and
// then end the program by that signal; a second one, or a crash (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT), restores the terminal at once from the
// signal handler, writes a short report to standard error and ends.
#pragma once

#include <memory>
#include <string>

#include "host/display_backend.h"
#include "host/terminal_look.h"

namespace host {

class TerminalBackend;

// Opens the terminal on standard input and output.  Returns null, with a
// message in error, when they are not a terminal or curses cannot start.
std::unique_ptr<TerminalBackend> OpenTerminalBackend(std::string& error);

class TerminalBackend : public DisplayBackend {
 public:
  ~TerminalBackend() override;

  void Beep() override;
  void Suspend() override;
  void Resume() override;
  void Close() override;
  void SetTerminationAction(const std::function<void(int)>& action) override;
  GridSize TerminalSize() override;

  struct Impl;

 protected:
  void Show(const ScreenModel& screen) override;
  void ReadEvents(int timeoutMs, std::deque<InputEvent>& out) override;
  int HeldModifiers() override;
  bool DeviceMayHaveInput() override;
  void EndRequested(int sig) override;

 private:
  friend std::unique_ptr<TerminalBackend> OpenTerminalBackend(std::string& error);
  TerminalBackend();
  // Runs the termination action, restores the terminal and ends the program
  // by sig, or with status 0 for sig 0; nothing while the program is
  // already ending.
  void Terminate(int sig);
  // Gives curses the terminal's new size and repaints everything.
  void Resized();
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
