// The headless display of the tests: a script of keys and mouse events in,
// the screen model out.  Screens and whole sessions run on it in-process and
// are checked cell by cell.
//
// Script entries are consumed in order.  An entry may be a decoded event or
// a burst of terminal bytes, which goes through the real key decoder (a
// sequence cut at the end of a burst resolves as it would after the lone-Esc
// delay), or a resize of the emulated terminal.  A wait without time limit
// on an exhausted script means the program under test wants more input than
// the test gave: the test process ends with a message naming the screen,
// rather than hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/display_backend.h"

namespace host {

class HeadlessBackend : public DisplayBackend {
 public:
  explicit HeadlessBackend(bool mouse = true);

  // Script.  Characters are code page 437 bytes; Ctrl+letter is its control
  // byte ("\x03" for Ctrl+C).
  HeadlessBackend& Keys(std::string_view characters);
  HeadlessBackend& Key(int ascii, int scan = 0, bool shift = false);
  // A key code of the reader (1-255, 500 + scan, 1000 + scan, 2003 and 2004
  // for a wheel step up and down).
  HeadlessBackend& Code(int code);
  HeadlessBackend& Bytes(std::string_view terminalBytes);
  HeadlessBackend& Press(int row, int column, int button = 0);
  HeadlessBackend& Release(int row, int column, int button = 0);
  HeadlessBackend& Move(int row, int column, int button = 0);
  // Press and release.
  HeadlessBackend& Click(int row, int column, int button = 0);
  // Wheel steps: negative away from the user (up), positive towards (down).
  HeadlessBackend& Wheel(int steps);
  // Makes the emulated terminal this size from the next script entry on, as
  // a resize would (the next display update shows the grid anew).  Mouse
  // cells in the script are the terminal's: on a larger terminal the grid
  // stands in its middle.  At first the terminal is 25 x 80, the grid's own
  // size.
  HeadlessBackend& Resize(int rows, int columns);
  // Makes input arrive only after this many waits of a limited time (the
  // program has polled that often without input), e.g. a button held while a
  // program repeats something.  Each of them moves the clock (ClockMs) on by
  // its time limit.
  HeadlessBackend& Pause(int waits);

  // Called for every key as the program takes it, with the screen as it is
  // at that moment (a test looks at where the focus is).
  HeadlessBackend& OnKeyTaken(std::function<void(const DosKey&)> observer) {
    observer_ = std::move(observer);
    return *this;
  }

  // Makes the display one that can tell which modifier keys are held (as
  // the Linux console can), with these BIOS shift flags held from now on;
  // -1 (the default) is a terminal that cannot.
  HeadlessBackend& HoldModifiers(int shiftFlags) {
    heldModifiers_ = shiftFlags;
    return *this;
  }

  bool ScriptDone() const { return script_.empty(); }
  int Beeps() const { return beeps_; }
  int Presents() const { return presents_; }
  int Suspends() const { return suspends_; }
  // Waits without time limit, and waits with one, so far.
  int BlockingWaits() const { return blockingWaits_; }
  int TimedWaits() const { return timedWaits_; }
  // What the last Present showed.
  const ScreenModel& Shown() const { return shown_; }
  // The same as the terminal showed it: a row of the emulated terminal
  // (from 1) as code page 437 bytes, the grid in its place, blanks around
  // it (or the request to enlarge a terminal too small); and the grid's
  // place at that moment.
  std::string TerminalRow(int row) const;
  GridPlace ShownPlace() const { return shownPlace_; }
  int TerminalRows() const { return rows_; }
  int TerminalColumns() const { return columns_; }

  // The requests to end while the emulated terminal was too small, as
  // EndRequested had them (0 for q, SIGINT for Ctrl+C).
  const std::vector<int>& EndRequests() const { return endRequests_; }

  GridSize TerminalSize() override { return GridSize{rows_, columns_}; }
  bool WaitsForUser() override { return !script_.empty(); }
  long long ClockMs() override { return clockMs_; }
  void Beep() override { ++beeps_; }
  void Suspend() override { ++suspends_; }
  void Resume() override {}
  void Close() override { closed_ = true; }
  bool Closed() const { return closed_; }

 protected:
  void Show(const ScreenModel& screen) override;
  void ReadEvents(int timeoutMs, std::deque<InputEvent>& out) override;
  int HeldModifiers() override { return heldModifiers_; }
  bool DeviceMayHaveInput() override { return !script_.empty(); }
  void EndRequested(int sig) override { endRequests_.push_back(sig); }
  void KeyTaken(const DosKey& key) override {
    if (observer_) observer_(key);
  }

 private:
  struct Entry {
    enum class Kind { kEvent, kBytes, kPause, kResize } kind = Kind::kEvent;
    InputEvent event;
    std::string bytes;
    int waits = 0;
    int rows = 0, columns = 0;  // kResize
  };
  void Deliver(InputEvent event, std::deque<InputEvent>& out);
  // The size of the grid attached, else the PC's.
  GridSize GridOfScreen() const {
    return AttachedScreen() != nullptr ? AttachedScreen()->Size() : GridSize{};
  }
  std::deque<Entry> script_;
  ScreenModel shown_;
  int rows_ = kScreenRows, columns_ = kScreenColumns;
  GridPlace shownPlace_;
  MouseOnGrid onGrid_;
  int beeps_ = 0, presents_ = 0, suspends_ = 0;
  std::vector<int> endRequests_;
  int blockingWaits_ = 0, timedWaits_ = 0;
  bool closed_ = false;
  int heldModifiers_ = -1;
  long long clockMs_ = 0;
  std::function<void(const DosKey&)> observer_;
};

}  // namespace host
