// The emulated mouse driver and keyboard shift flags, fed by terminal reports.
//
// The programs ask the mouse driver for the buttons held now, the pointer
// position and the presses since the last query (mouse_driver.h).
// A terminal instead reports events: press, release, motion while a button
// is held.  This driver keeps the state those events imply:
//   - buttons held, pointer cell (given as pixels of the 640 x 200 text
//     screen: column c is x = 8 (c - 1), row r is y = 8 (r - 1)), and one
//     press counter per button, reset by PressCount;
//   - a release is not applied until the press before it has been seen by a
//     GetState query, so a click whose press and release arrive together is
//     never lost (a DOS program polled fast enough to see every press);
//   - the shift flags are those of the key taken last (bit 0 when Shift came
//     with it): a terminal has no live Shift state, only the Shift that came
//     with each key, and the programs test Shift right after taking a key.
//
// GetState first pulls in whatever input has arrived (through the pump):
// motion and releases, but not a new press, which comes in only when the
// program looks for a key (DisplayBackend::TakeKey, as ReadKey does before
// it asks for the buttons).  So the pointer cell asked for right after a
// click is that click's even when the terminal has sent the next one; a
// loop that waits for a new press must read keys too.
// While a button is held and queries come faster than input, it waits about
// kHeldPollMs for input, so a program's "repeat while held" loop runs about
// 20 times a second instead of spinning the processor.
#pragma once

#include "host/key_decoder.h"
#include "host/mouse_driver.h"

namespace host {

constexpr int kHeldPollMs = 50;

// What the driver calls to bring in input that has arrived.
class MousePump {
 public:
  virtual ~MousePump() = default;
  // Reads arrived input, waiting up to waitMs (0: not at all) for some, and
  // applies the mouse events at the front of the input queue to the driver.
  virtual void PumpMouse(int waitMs) = 0;
};

class TerminalMouse : public MouseDriver {
 public:
  explicit TerminalMouse(MousePump& pump) : pump_(pump) {}

  // Whether the device reports mouse events; a disabled mouse answers the
  // reset with 0 (no driver).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  // Applies one report; false (nothing changed) when it is a release of a
  // press not yet seen by a query: the caller keeps it and tries again later.
  bool Apply(const MouseReport& report);
  void SetShiftFlags(int flags) { shiftFlags_ = flags; }
  // Forgets held buttons (the terminal was handed to another program, which
  // may have taken the release).
  void ReleaseAll();
  // Counts the presses so far as seen by a query.
  void MarkPressesSeen() {
    for (bool& unseen : unseenPress_) unseen = false;
  }
  int ButtonsHeld() const { return buttons_; }

  // MouseDriver
  int Reset() override;
  // The terminal draws its own pointer.
  void ShowPointer() override {}
  void HidePointer() override {}
  void GetState(int& buttons, int& x, int& y) override;
  int PressCount(int button) override;
  int ShiftFlags() override { return shiftFlags_; }

 private:
  MousePump& pump_;
  bool enabled_ = true;
  int buttons_ = 0;
  int row_ = 1, column_ = 1;
  int presses_[3] = {0, 0, 0};
  bool unseenPress_[3] = {false, false, false};
  int shiftFlags_ = 0;
  int idleQueries_ = 0;  // GetState calls with a button held and no new input
};

}  // namespace host
