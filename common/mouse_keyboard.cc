#include "common/mouse_keyboard.h"

namespace common {

int MouseReset(MouseDriver& driver) {
  int result = -driver.Reset();
  if (result != 0) ShowMouse(driver);
  return result;
}

void ShowMouse(MouseDriver& driver) { driver.ShowPointer(); }
void HideMouse(MouseDriver& driver) { driver.HidePointer(); }

int MouseRow(MouseDriver& driver) {
  int buttons, x, y;
  driver.GetState(buttons, x, y);
  return y / 8 + 1;
}

int MouseColumn(MouseDriver& driver) {
  int buttons, x, y;
  driver.GetState(buttons, x, y);
  return x / 8 + 1;
}

int MouseButtons(MouseDriver& driver, int mask) {
  int state, x, y;
  driver.GetState(state, x, y);
  if ((mask & state) != 0) {
    // state - 1 names the left button for state 1 and the right for state 2;
    // both held (3) asks about the middle button, as the driver call did.
    if (driver.PressCount(state - 1) == 0) state = 0;
  }
  return state;
}

int ShiftKeyDown(MouseDriver& driver) { return (driver.ShiftFlags() & 3) != 0 ? 1 : 0; }

}  // namespace common
