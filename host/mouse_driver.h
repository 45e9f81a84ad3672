// The mouse driver and the keyboard's shift flags as a DOS program asked for
// them: one call per driver or keyboard service request.  The driver works in
// pixels of the 640 x 200 text-mode screen, one character cell being 8 x 8
// pixels.  Button bits: 1 left, 2 right, 4 middle.  The terminal provides the
// real driver (terminal_mouse.h); tests use a fake.
#pragma once

namespace host {

class MouseDriver {
 public:
  virtual ~MouseDriver() = default;
  // Function 0: AX after the reset; -1 (FFFFh) when a driver is installed.
  virtual int Reset() = 0;
  virtual void ShowPointer() = 0;  // function 1
  virtual void HidePointer() = 0;  // function 2
  // Function 3: buttons held now (BX), pointer pixel position (CX, DX).
  virtual void GetState(int& buttons, int& x, int& y) = 0;
  // Function 5 with BX = button (0 left, 1 right, 2 middle): the number of
  // presses since the last such query, which resets the counter.
  virtual int PressCount(int button) = 0;
  // Keyboard service function 2: the shift flags (bit 0 right Shift, bit 1
  // left Shift, bit 2 Ctrl, bit 3 Alt, ...).
  virtual int ShiftFlags() = 0;
};

// The device of a program without a mouse (the builder, a reader with
// ZDT_MOUSE=0 or on a terminal without mouse reports): reset answers 0, no
// button is ever held, no Shift key is ever down.
class NoMouseDriver : public MouseDriver {
 public:
  int Reset() override { return 0; }
  void ShowPointer() override {}
  void HidePointer() override {}
  void GetState(int& buttons, int& x, int& y) override { buttons = x = y = 0; }
  int PressCount(int) override { return 0; }
  int ShiftFlags() override { return 0; }
};

}  // namespace host
