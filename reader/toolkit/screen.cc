/*
 * Maps 1-based rows and columns, key reads and box drawing onto the screen model and display
 * backend held in the UiContext. WriteAt, PutAt and PlaceCursor add the current origin and the
 * cursor and pointer readers subtract it, so code inside a CentredBoxes keeps its 80 x 25 numbers.
 * Drawing changes only the model; Refresh, InKey or a wait for input brings it to the display.
 * StartScreen comes first, since it sets mousePresent, which gates button polling and hiding or
 * showing the pointer.
 */
#include "reader/toolkit/screen.h"

#include <algorithm>
#include <string>

#include "host/basic_text.h"

namespace zdt {

namespace {

// The scan lines of the cursor in insert mode (a low block) and overwrite
// mode (the full cell).
constexpr int kInsertStart = 5, kOverwriteStart = 0, kCursorEnd = 7;

// The code of a key taken from the keyboard buffer: its character, or its
// scan code + 500, + 1000 while Shift is held at the moment it is taken.
int CodeOfKey(UiContext& ui, const host::DosKey& key) {
  // The scan code counts only when the key has no character: scan 77 gives 577, or 1577 with
  // Shift. The wheel and paste codes are sorted out before that sum.
  if (key.ascii != 0) return key.ascii;
  if (key.scan == host::kWheelUpScan) return key::kWheelUp;
  if (key.scan == host::kWheelDownScan) return key::kWheelDown;
  if (key.scan == host::kPasteStartScan) return key::kPasteStart;
  if (key.scan == host::kPasteEndScan) return key::kPasteEnd;
  return key.scan + (common::ShiftKeyDown(ui.Mouse()) ? 1000 : 500);
}

// kLeftClick for a new left press, kRightHeld for the right button held,
// else 0.
int MouseCode(UiContext& ui) {
  if (!ui.mousePresent) return 0;
  int state = common::MouseButtons(ui.Mouse(), 1);
  if (state == 1) return key::kLeftClick;
  if (state == 2) return key::kRightHeld;
  return 0;
}

}  // namespace

// The old origin is saved before the body overwrites it. The new one replaces it and is not added
// to it, so a ScreenPlaces inside a CentredBoxes works at 0, 0.
ScreenOrigin::ScreenOrigin(UiContext& ui, int row, int column)
    : ui_(ui), savedRow_(ui.originRow), savedColumn_(ui.originColumn) {
  ui.originRow = row;
  ui.originColumn = column;
}

ScreenOrigin::~ScreenOrigin() {
  ui_.originRow = savedRow_;
  ui_.originColumn = savedColumn_;
}

// A screen of 43 x 132 moves the boxes by 9 rows and 26 columns; with 20 rows, (20 - 25) / 2 is
// -2, which max lifts to 0.
CentredBoxes::CentredBoxes(UiContext& ui)
    : ScreenOrigin(ui, std::max(0, (ui.rows - host::kScreenRows) / 2),
                   std::max(0, (ui.columns - host::kScreenColumns) / 2)) {}

void StartScreen(UiContext& ui) {
  ClearScreen(ui, 7, 0);
  ui.menuMode = 0;
  ui.insertMode = 1;
  ui.mousePresent = common::MouseReset(ui.Mouse());
}

void EndScreen(UiContext& ui) {
  ClearScreen(ui, 7, 0);
  ui.backend.Present();
  ui.backend.Close();
}

namespace {

// A new size of the terminal, taken at the top level of the reader.
void FollowTerminalSize(UiContext& ui) {
  // The size is compared afresh on each call, so a change under a menu or box is not lost: the
  // next call after it closes finds the difference.
  if (!ui.onScreenSize || ui.menuMode != 0 || ui.boxesShown != 0) return;
  const host::GridSize size = ui.backend.TerminalSize();
  if (host::TerminalTooSmall(size) || (size.rows == ui.rows && size.columns == ui.columns)) return;
  ScreenPlaces places(ui);
  ui.onScreenSize(size);
}

}  // namespace

int ReadKey(UiContext& ui, int row, int col) {
  FollowTerminalSize(ui);
  // Taken before the idle test: with a key already queued the repaint is put off and redrawPending
  // stays set for a later call.
  std::optional<host::DosKey> key = ui.backend.TakeKey();
  if (!key && ui.menuMode == 0 && ui.boxesShown == 0 && ui.redrawPending) {
    ScreenPlaces places(ui);
    if (ui.textWindow != nullptr) ui.textWindow->IdleRepaint();
    ui.redrawPending = 0;
  }
  // Done after the idle repaint, so that drawing there does not leave the cursor elsewhere.
  if (row > 0 && col > 0 && ui.insertMode == 1) CursorOn(ui, row, col, 1);
  for (;;) {
    if (key) {
      // A resize that came in before the key is taken first.
      FollowTerminalSize(ui);
      return CodeOfKey(ui, *key);
    }
    // The keyboard is asked before the mouse; a key found here goes round to the top, where the
    // size is checked before its code is returned.
    key = ui.backend.TakeKey();
    if (key) continue;
    int code = MouseCode(ui);
    if (code != 0) return code;
    // Nothing can change until the terminal reports something; only while
    // a button is held does the wait end to poll again.
    ui.backend.WaitForInput(
        ui.mousePresent && ui.backend.Mouse().ButtonsHeld() != 0 ? host::kHeldPollMs : -1);
    FollowTerminalSize(ui);
  }
}

int InKey(UiContext& ui) {
  // No wait follows that would show the drawing, so it is presented here. A waiting key goes ahead
  // of the mouse, and neither the terminal's size nor an owed repaint is looked at.
  ui.backend.Present();
  std::optional<host::DosKey> key = ui.backend.TakeKey();
  if (key) return CodeOfKey(ui, *key);
  return MouseCode(ui);
}

bool KeyWaiting(UiContext& ui) { return ui.backend.KeyWaiting(); }

void DrawBox(UiContext& ui, int top, int left, int width, int height, std::string_view title,
             int shadow) {
  CursorOff(ui);
  std::string inner = host::RepeatChar(width - 2, kBoxHorizontal);
  WriteAt(ui, top, left, std::string(1, kBoxTopLeft) + inner + kBoxTopRight, kBarFore, kBoxBack);
  std::string middle = std::string(1, kBoxVertical) + host::Space(width - 2) + kBoxVertical;
  for (int r = top + 1; r <= top + height - 2; ++r) {
    WriteAt(ui, r, left, middle, kBarFore, kBoxBack);
    if (shadow != 0) WriteAt(ui, r, left + width, "  ", kShadowColour, kShadowColour);
  }
  WriteAt(ui, top + height - 1, left, std::string(1, kBoxBottomLeft) + inner + kBoxBottomRight,
          kBarFore, kBoxBack);
  if (shadow != 0) {
    WriteAt(ui, top + height - 1, left + width, "  ", kShadowColour, kShadowColour);
    WriteAt(ui, top + height, left + 2, host::Space(width), kShadowColour, kShadowColour);
  }
  if (!title.empty()) {
    int len = static_cast<int>(title.size());
    // The title goes over the finished top line with a blank at each end. ABOUT ZDT (9 letters) in
    // a box at column 11 of width 60: 11 + 30 - 4 - 2 = 35, so the letters fill columns 36 to 44.
    int col = left + width / 2 - len / 2 - 2;
    WriteAt(ui, top, col, " " + std::string(title) + " ", kBarFore, kBoxBack);
  }
}

void ShowMessage(UiContext& ui, std::string_view text) {
  CentredBoxes centred(ui);
  HidePointer(ui);
  int n = static_cast<int>(text.size() > 78 ? 78 : text.size());
  // n + 4 is the text, a blank on each side and the frame: for n = 7 the box spans columns 37 to
  // 47 and the text 39 to 45.
  DrawBox(ui, 9, 40 - n / 2, n + 4, 5, "", 1);
  WriteAt(ui, 11, 42 - n / 2, text.substr(0, n), kBarFore, kBoxBack);
  ShowPointer(ui);
  Refresh(ui);
}

void ShowCancelBox(UiContext& ui, std::string_view text) {
  CentredBoxes centred(ui);
  HidePointer(ui);
  int n = static_cast<int>(text.size() > 78 ? 78 : text.size());
  DrawBox(ui, 9, 40 - n / 2, n + 4, 7, "", 1);
  WriteAt(ui, 11, 42 - n / 2, text.substr(0, n), kBarFore, kBoxBack);
  WriteAt(ui, 13, 40 - n / 2, BoxSeparator(n + 2), kBarFore, kBoxBack);
  WriteAt(ui, 14, 36, std::string(" ") + kFocusLeft + " Cancel " + kFocusRight, kBarFore, kBoxBack);
  ShowPointer(ui);
  Refresh(ui);
}

void ShowHint(UiContext& ui, std::string_view text) {
  // A caller may still be inside a CentredBoxes, whose origin would move the last row off a larger
  // screen.
  ScreenPlaces places(ui);
  CursorOff(ui);
  WriteAt(ui, ui.rows, 1, host::PadRight(text, ui.columns), kBarFore, kBarBack);
  Refresh(ui);
}

void WriteInBox(UiContext& ui, int row, int col, std::string_view text) {
  WriteAt(ui, row, col, text, kBarFore, kBoxBack);
}

std::string BoxSeparator(int inner) {
  return std::string(1, kBoxTeeLeft) + host::RepeatChar(inner, kBoxHorizontal) + kBoxTeeRight;
}

void WriteAt(UiContext& ui, int row, int col, std::string_view text, int fore, int back) {
  ui.screen.Write(row + ui.originRow, col + ui.originColumn, text, fore, back);
}

void PutAt(UiContext& ui, int row, int col, char byte, int fore, int back) {
  // Box characters lie above 0x7F and are negative where char is signed; the cast keeps their
  // code.
  ui.screen.Put(row + ui.originRow, col + ui.originColumn, static_cast<unsigned char>(byte), fore,
                back);
}

void ClearScreen(UiContext& ui, int fore, int back) { ui.screen.Clear(fore, back); }

void CursorOff(UiContext& ui) { ui.screen.SetCursorVisible(false); }

void CursorOn(UiContext& ui, int row, int col, int insert) {
  PlaceCursor(ui, row, col);
  ui.screen.SetCursorShape(insert == 1 ? kInsertStart : kOverwriteStart, kCursorEnd);
  ui.screen.SetCursorVisible(true);
}

void PlaceCursor(UiContext& ui, int row, int col) {
  ui.screen.SetCursorPosition(row + ui.originRow, col + ui.originColumn);
}

int CursorRow(UiContext& ui) { return ui.screen.Cursor().row - ui.originRow; }
int CursorColumn(UiContext& ui) { return ui.screen.Cursor().column - ui.originColumn; }

void HidePointer(UiContext& ui) {
  if (ui.mousePresent) common::HideMouse(ui.Mouse());
}

void ShowPointer(UiContext& ui) {
  if (ui.mousePresent) common::ShowMouse(ui.Mouse());
}

// Comparable with the rows a box was drawn at: with an origin of 9, screen row 18 reads as 9.
int PointerRow(UiContext& ui) { return common::MouseRow(ui.Mouse()) - ui.originRow; }
int PointerColumn(UiContext& ui) { return common::MouseColumn(ui.Mouse()) - ui.originColumn; }

void Beep(UiContext& ui) { ui.backend.Beep(); }

void Refresh(UiContext& ui) { ui.backend.Present(); }

void SuspendScreen(UiContext& ui) {
  ui.backend.Present();
  ui.backend.Suspend();
}

void ResumeScreen(UiContext& ui) { ui.backend.Resume(); }

}  // namespace zdt
