#include "common/mouse_keyboard.h"

#include <vector>

#include <gtest/gtest.h>

namespace common {
namespace {

// A mouse driver as the DOS driver behaved: press counters that the press
// query resets, and a log of the requests made.
class FakeMouse : public MouseDriver {
 public:
  int Reset() override {
    log.push_back("reset");
    return installed ? -1 : 0;
  }
  void ShowPointer() override { log.push_back("show"); }
  void HidePointer() override { log.push_back("hide"); }
  void GetState(int& b, int& px, int& py) override {
    b = buttons;
    px = x;
    py = y;
  }
  int PressCount(int button) override {
    log.push_back("press " + std::to_string(button));
    if (button < 0 || button > 2) return 0;
    int n = presses[button];
    presses[button] = 0;
    return n;
  }
  int ShiftFlags() override { return flags; }

  void Press(int button) {  // 0 left, 1 right, 2 middle
    buttons |= 1 << button;
    ++presses[button];
  }
  void Release(int button) { buttons &= ~(1 << button); }

  bool installed = true;
  int buttons = 0, x = 0, y = 0, flags = 0;
  int presses[3] = {0, 0, 0};
  std::vector<std::string> log;
};

TEST(MouseKeyboard, ResetShowsThePointerOnlyWithADriver) {
  FakeMouse mouse;
  EXPECT_EQ(MouseReset(mouse), 1);
  EXPECT_EQ(mouse.log, (std::vector<std::string>{"reset", "show"}));
  FakeMouse none;
  none.installed = false;
  EXPECT_EQ(MouseReset(none), 0);
  EXPECT_EQ(none.log, (std::vector<std::string>{"reset"}));
  host::NoMouseDriver absent;
  EXPECT_EQ(MouseReset(absent), 0);
  EXPECT_EQ(MouseButtons(absent, 1), 0);
  EXPECT_EQ(ShiftKeyDown(absent), 0);
}

TEST(MouseKeyboard, RowsAndColumnsComeFromEightPixelCells) {
  struct Case {
    int x, y, row, column;
  } cases[] = {{0, 0, 1, 1}, {7, 7, 1, 1}, {8, 8, 2, 2}, {639, 199, 25, 80}, {320, 96, 13, 41}};
  FakeMouse mouse;
  for (const auto& c : cases) {
    mouse.x = c.x;
    mouse.y = c.y;
    EXPECT_EQ(MouseRow(mouse), c.row) << c.x << "," << c.y;
    EXPECT_EQ(MouseColumn(mouse), c.column) << c.x << "," << c.y;
  }
}

TEST(MouseKeyboard, MaskOneReportsAHeldLeftButtonOncePerPress) {
  FakeMouse mouse;
  EXPECT_EQ(MouseButtons(mouse, 1), 0);
  mouse.Press(0);
  EXPECT_EQ(MouseButtons(mouse, 1), 1);
  EXPECT_EQ(MouseButtons(mouse, 1), 0);  // still held, already reported
  EXPECT_EQ(MouseButtons(mouse, 0), 1);  // mask 0: the state as it is
  mouse.Release(0);
  mouse.Press(0);
  EXPECT_EQ(MouseButtons(mouse, 1), 1);  // a new press
  mouse.Release(0);
  mouse.Press(1);  // only the right button: returned as read
  EXPECT_EQ(MouseButtons(mouse, 1), 2);
  EXPECT_EQ(MouseButtons(mouse, 1), 2);
  EXPECT_EQ(MouseButtons(mouse, 2), 2);  // mask 2: once per press of the right button
  EXPECT_EQ(MouseButtons(mouse, 2), 0);
}

TEST(MouseKeyboard, BothButtonsHeldAskAboutTheMiddleButton) {
  FakeMouse mouse;
  mouse.Press(0);
  mouse.Press(1);
  mouse.log.clear();
  EXPECT_EQ(MouseButtons(mouse, 1), 0);  // a two-button mouse never presses button 2
  EXPECT_EQ(mouse.log, (std::vector<std::string>{"press 2"}));
  EXPECT_EQ(mouse.presses[0], 1);  // the left counter was not touched
}

TEST(MouseKeyboard, OnlyTheShiftKeysCount) {
  struct Case {
    int flags, down;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {8, 0}, {0x40, 0}, {0x4C, 0}, {0x4D, 1}};
  FakeMouse mouse;
  for (const auto& c : cases) {
    mouse.flags = c.flags;
    EXPECT_EQ(ShiftKeyDown(mouse), c.down) << c.flags;
  }
}

}  // namespace
}  // namespace common
