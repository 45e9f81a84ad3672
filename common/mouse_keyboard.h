// Mouse and keyboard services over a mouse driver and the keyboard's shift
// flags (host/mouse_driver.h): the driver's pixels of the 640 x 200 text-mode
// screen as character rows and columns counted from 1, button presses
// reported once, the Shift keys alone of the shift flags.
#pragma once

#include "host/mouse_driver.h"

namespace common {

using host::MouseDriver;

int MouseReset(MouseDriver& driver);  // 1 with a driver (pointer then shown), else 0
void ShowMouse(MouseDriver& driver);
void HideMouse(MouseDriver& driver);
int MouseRow(MouseDriver& driver);
int MouseColumn(MouseDriver& driver);
// Buttons held; when mask AND state is not 0, a button reported since its
// press already gives 0 (with mask 1: once per press).
int MouseButtons(MouseDriver& driver, int mask);
int ShiftKeyDown(MouseDriver& driver);

}  // namespace common
