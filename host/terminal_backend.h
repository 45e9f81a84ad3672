// The terminal display (ncursesw): the 80 x 25 model in the middle of the
// terminal (PlaceGrid: blank around it on a larger terminal, re-centred
// after a resize), keys and mouse from the terminal's reports, the mouse's
// cells moved onto the grid.
//
// Output: each cell as the code page 437 glyph in Unicode (the control range
// included: 0x10 ►, 0x18 ↑, 0x7F ⌂); DOS colour numbers mapped to the
// terminal's (DOS 1 blue is its 4, DOS 4 red its 1, ...; 8-15 as bright
// colours, or bold where the terminal has only eight); only cells that differ
// from what the terminal shows are written; the cursor's shape by DECSCUSR
// (a low block for scan lines 5-7, a full block for 0-7; the Linux console
// by its own codes).  A terminal smaller than 80 x 25 shows a one-line
// request to enlarge it until it is large enough; a resize repaints
// everything.
//
// Input: raw mode (Ctrl+C, Ctrl+S, Ctrl+Z arrive as keys, no signals, no flow
// control); bytes decoded by key_decoder.h with the lone-Esc delay, and on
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

namespace host {

class TerminalBackend;

// The colour pair that shows DOS foreground fore (0-15) on background back
// (0-7); 0 when the cell shows as a blank (foreground and background alike).
// With sixteen colours, pairs 1-128, one per foreground and background;
// with eight, bright foregrounds share the pair of their dark colour and get
// bold, which fits in the 63 pairs such terminals have (1-63).
int TerminalColourPair(int fore, int back, bool sixteen);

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
  void SetTerminationAction(std::function<void()> action) override;

  struct Impl;

 protected:
  void Show(const ScreenModel& screen) override;
  void ReadEvents(int timeoutMs, std::deque<InputEvent>& out) override;
  int HeldModifiers() override;
  bool DeviceMayHaveInput() override;

 private:
  friend std::unique_ptr<TerminalBackend> OpenTerminalBackend(std::string& error);
  TerminalBackend();
  // Runs the termination action, restores the terminal and ends the program
  // by sig; nothing while the program is already ending.
  void Terminate(int sig);
  // Gives curses the terminal's new size and repaints everything.
  void Resized();
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
