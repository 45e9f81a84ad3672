#include "host/terminal_mouse.h"

namespace host {

namespace {
// Queries with a button held and no new input before the driver starts to
// wait: a click handler asks for the buttons, the row and the column at
// once, and must not be slowed down.
constexpr int kFreeQueries = 3;
}  // namespace

bool TerminalMouse::Apply(const MouseReport& report) {
  int b = report.button;
  if (report.action == MouseAction::kRelease && b == 3) {
    for (int i = 0; i < 3; ++i)
      if (unseenPress_[i]) return false;
    buttons_ = 0;
    row_ = report.row;
    column_ = report.column;
    idleQueries_ = 0;
    return true;
  }
  if (b < 0 || b > 2) b = 0;
  switch (report.action) {
    case MouseAction::kPress:
      buttons_ |= 1 << b;
      ++presses_[b];
      unseenPress_[b] = true;
      break;
    case MouseAction::kRelease:
      if (unseenPress_[b]) return false;
      buttons_ &= ~(1 << b);
      break;
    case MouseAction::kMotion:
      break;
  }
  row_ = report.row;
  column_ = report.column;
  idleQueries_ = 0;
  return true;
}

void TerminalMouse::ReleaseAll() {
  buttons_ = 0;
  for (bool& unseen : unseenPress_) unseen = false;
}

int TerminalMouse::Reset() {
  buttons_ = 0;
  for (int& p : presses_) p = 0;
  for (bool& unseen : unseenPress_) unseen = false;
  return enabled_ ? -1 : 0;
}

void TerminalMouse::GetState(int& buttons, int& x, int& y) {
  if (buttons_ != 0 && ++idleQueries_ > kFreeQueries) {
    // Held and polled again without news: from now on every query waits
    // for input, until input comes (Apply resets the count).
    idleQueries_ = kFreeQueries;
    pump_.PumpMouse(kHeldPollMs);
  } else {
    pump_.PumpMouse(0);
  }
  buttons = buttons_;
  x = (column_ - 1) * 8;
  y = (row_ - 1) * 8;
  for (bool& unseen : unseenPress_) unseen = false;
}

int TerminalMouse::PressCount(int button) {
  if (button < 0 || button > 2) return 0;
  int count = presses_[button];
  presses_[button] = 0;
  return count;
}

}  // namespace host
