// The one door between a full-screen program and its screen, keyboard and
// mouse.  Two kinds exist: the terminal (terminal_backend.h, ncursesw) and
// the headless one of the tests (headless_backend.h).
//
// Input model.  Everything the device reports goes, decoded, into one queue
// in arrival order: keys (the BIOS keyboard buffer) and mouse reports (which
// a DOS mouse driver would have applied the moment they happened).  Mouse
// reports at the front of the queue are applied to the emulated driver
// (terminal_mouse.h) whenever a key is asked for or the driver is queried;
// a key is taken only when it reaches the front.  Taking a key sets the
// keyboard's shift flags to the Shift that came with it, or that is held at
// that moment where the device can tell (the Linux console).
//
// Output model.  The program draws into a ScreenModel; Present shows it,
// writing only what changed.  Every wait presents first, so whatever was
// drawn is on the screen whenever the program waits for the user.  The
// program sizes its model to the terminal (TerminalSize) and draws it again
// when that changes; a wait ends when it changes.  A grid smaller than the
// terminal stands in its middle (PlaceGrid); mouse reports are moved onto the
// grid as they arrive (MouseOnGrid).
//
// A terminal too small for the grid (under 80 x 24) shows a request to
// enlarge it; meanwhile the program is given no key and no mouse report:
// nothing typed blind acts on what cannot be seen.  Two keys are taken
// there: q (or Q) ends the program as the request offers, Ctrl+C as an
// interrupt from outside would (EndRequested).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "host/screen_model.h"
#include "host/terminal_mouse.h"

namespace host {

// Where the grid stands on a terminal.  A grid no larger than the terminal
// stands in its middle (the cells around it blank; a grid sized to the
// terminal fills it), a larger one at its top-left corner, cut.  One case is
// folded rather than cut: a grid exactly one row higher than the terminal
// (the 25 rows of the PC on a terminal of 24) shows its last row (the hint
// line) on the terminal's last row, in place of the row above it, which is
// the one not shown.  Offsets count the terminal's rows and columns before
// the grid's first.
struct GridPlace {
  GridPlace() = default;
  GridPlace(int rows, int columns, GridSize size = GridSize{}, int hidden = 0)
      : rowOffset(rows), columnOffset(columns), grid(size), hiddenRow(hidden) {}

  int rowOffset = 0, columnOffset = 0;
  GridSize grid;
  int hiddenRow = 0;  // the grid row not shown, 0 for none
  bool operator==(const GridPlace&) const = default;

  // The terminal row (from 1) that shows grid row r, 0 when none does.
  int TerminalRowOf(int gridRow) const;
  // The grid row shown on terminal row r; may lie outside the grid.
  int GridRowOf(int terminalRow) const;
};
GridPlace PlaceGrid(int rows, int columns, GridSize grid = GridSize{});

// Whether a terminal of this size is too small for a full-screen program
// (under 80 x 24): it shows a request to enlarge it instead of the grid.
bool TerminalTooSmall(GridSize terminal);
// That request, cut into lines of at most width characters at the blanks
// (a longer word at width), for a terminal of this size.
std::vector<std::string> EnlargeRequestLines(GridSize terminal);

// Moves mouse reports from the terminal's cells to the grid's, clamped to
// it.  A left-button press outside the grid is dropped, and so are the
// motion and the release that belong to it: it pointed at nothing the
// program shows, and at the grid's edge it would click the menu bar or the
// frame.  The other buttons mean the same anywhere.
class MouseOnGrid {
 public:
  // False when the report is dropped.
  bool Place(MouseReport& report, const GridPlace& place);

 private:
  bool leftOutside_ = false;  // a dropped left press has not been released
};

class DisplayBackend : public MousePump {
 public:
  DisplayBackend();
  ~DisplayBackend() override;
  DisplayBackend(const DisplayBackend&) = delete;
  DisplayBackend& operator=(const DisplayBackend&) = delete;

  // The model that Present and the waits show.  Must be called before any
  // of them; the model must outlive the backend's use of it.
  void Attach(const ScreenModel& screen) { screen_ = &screen; }
  // Shows the attached model now (only changed cells reach the device).
  void Present();

  // Takes the next key without waiting, or nothing.
  std::optional<DosKey> TakeKey();
  // A key is waiting (it is not taken).
  bool KeyWaiting();
  // Whether a look for input now might find something: input queued, a
  // button held, or what the device can tell without asking the system
  // (DeviceMayHaveInput).  For a long job that offers Cancel after every
  // step: asked each step, it costs next to nothing, and a key pressed is
  // still seen within a few milliseconds.
  bool InputMayBeWaiting();
  // Presents, then waits until input arrives or timeoutMs passes (-1: no
  // limit).  Returns at once when input is already queued.
  void WaitForInput(int timeoutMs);

  // Drops every input read in and not taken: keys, mouse reports (the
  // buttons and the pointer are left as they now are) and the presses
  // counted.  What the device has not been asked for yet stays (a wait
  // reads it).  For a question that must be answered by what the user
  // does once it is shown, not by a burst of keys or clicks sent before.
  void DiscardInput();
  // Milliseconds on a clock that only goes forward: the terminal's is the
  // system's steady clock; the headless display's goes on only by the time
  // of the limited waits that found no input, so timing runs alike in tests.
  virtual long long ClockMs();

  // The emulated mouse driver and shift flags; always there, even when the
  // mouse is off (then its reset answers 0).
  TerminalMouse& Mouse() { return mouse_; }

  // The terminal's size in cells now, at least 1 x 1.
  virtual GridSize TerminalSize() { return GridSize{}; }
  // Whether the terminal shows the grid now; false while it is too small.
  bool ShowsGrid() { return !TerminalTooSmall(TerminalSize()); }

  // Whether a wait for the user can end: false on a headless display whose
  // script has run out, so that a "press any key" does not wait for ever.
  virtual bool WaitsForUser() { return true; }

  virtual void Beep() = 0;
  // Hands the device back for a child program, and takes it again; the
  // next Present repaints everything.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Restores the device for good; later calls do nothing.
  virtual void Close() = 0;
  // Run when the program is asked from outside to end (SIGTERM, SIGINT,
  // SIGHUP), at the next moment it reads input, with that signal; or with 0
  // when the user quit with q while the terminal was too small to show the
  // program.  Afterwards the device is restored and the program ends.
  virtual void SetTerminationAction(const std::function<void(int)>& action) { (void)action; }

  // MousePump.  A driver query applies motion and releases but no new
  // press: presses come in with the keys (TakeKey), so the position that a
  // program asks for right after a click is that click's, even when the
  // terminal has already sent the next one.
  void PumpMouse(int waitMs) override;

 protected:
  const ScreenModel* AttachedScreen() const { return screen_; }
  // The Shift and Ctrl keys held at this moment, as the BIOS shift flags
  // (bits 0-1 Shift, bit 2 Ctrl), for a device that can tell; -1 when it
  // cannot and the Shift that came with each key is all there is.
  virtual int HeldModifiers() { return -1; }
  // False only when the device knows that a look without waiting would find
  // nothing new (it looked a moment ago); the default always looks.
  virtual bool DeviceMayHaveInput() { return true; }
  // While the terminal is too small to show the grid: q typed (sig 0) or
  // Ctrl+C (SIGINT).  The terminal ends the program: the termination action
  // first, then with status 0 for q, by the signal for Ctrl+C.
  virtual void EndRequested(int sig) { (void)sig; }
  // Told of every key taken, before the program sees it.
  virtual void KeyTaken(const DosKey& key) { (void)key; }
  // Shows screen on the device.
  virtual void Show(const ScreenModel& screen) = 0;
  // Appends the events that have arrived, waiting up to timeoutMs (0: not
  // at all, -1: no limit) for the first.  The headless backend, asked to wait
  // without limit on an empty script, ends the test with a message.
  virtual void ReadEvents(int timeoutMs, std::deque<InputEvent>& out) = 0;

 private:
  // Applies the mouse reports at the front of the queue; presses only when
  // asked, see PumpMouse.
  void ApplyLeadingMouseEvents(bool presses);
  // While the grid is not shown, drops what the user cannot mean.
  void HoldBackBlindInput();
  const ScreenModel* screen_ = nullptr;
  std::deque<InputEvent> queue_;
  TerminalMouse mouse_;
};

}  // namespace host
