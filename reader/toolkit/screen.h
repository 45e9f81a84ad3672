// Screen, colours, keys and the standard boxes of the reader.
//
// Screen layout: row 1 the menu bar, the framed text window below it (rows 2
// to 24 with the default window on 80 x 25), the last row (UiContext::rows)
// the hint line.  Everything is drawn
// into the screen model of the UiContext; the backend shows it whenever the
// reader waits for input (and at once after ShowHint, ShowMessage and
// ShowCancelBox, which announce work that follows).
//
// Key codes (ReadKey, InKey): command_codes.h names them (key_decoder.h
// lists the scan codes); with a mouse, key::kLeftClick comes once per press
// of the left button and key::kRightHeld on every poll while the right button
// is held, key::kWheelUp / kWheelDown once per step of the wheel.  The
// pointer's cell is read afterwards with PointerRow / PointerColumn.
#pragma once

#include <string_view>

#include "reader/toolkit/command_codes.h"
#include "reader/toolkit/ui_context.h"

namespace zdt {

// The lines one step of the mouse wheel scrolls a window, as terminal
// programs do.
constexpr int kWheelLines = 3;

// Colour settings, fixed for the run.
constexpr int kBarFore = 0;
constexpr int kBarBack = 7;
constexpr int kTextFore = 7;
constexpr int kTextBack = 1;
constexpr int kSelectFore = 7;
constexpr int kSelectBack = 1;
constexpr int kBoxBack = 7;
constexpr int kShadowColour = 0;
constexpr int kHighlightFore = 15;
constexpr int kHotFore = 15;  // hot letters of pull-down entries

// Box and mark characters (code page 437).
constexpr char kBoxTopLeft = '\xDA', kBoxHorizontal = '\xC4', kBoxTopRight = '\xBF';
constexpr char kBoxVertical = '\xB3', kBoxBottomLeft = '\xC0', kBoxBottomRight = '\xD9';
constexpr char kBoxTeeLeft = '\xC3', kBoxTeeRight = '\xB4';
constexpr char kFrameTopLeft = '\xC9', kFrameHorizontal = '\xCD', kFrameTopRight = '\xBB';
constexpr char kFrameVertical = '\xBA', kFrameBottomLeft = '\xC8', kFrameBottomRight = '\xBC';
constexpr char kArrowUp = '\x18', kArrowDown = '\x19', kScrollTrack = '\xB2';
constexpr char kFocusLeft = '\xAE', kFocusRight = '\xAF';
constexpr char kRadioMark = '\x04';

// Start of the run: the screen cleared in white on black, MenuMode 0,
// InsertMode 1, MousePresent from MouseReset (which shows the pointer).
void StartScreen(UiContext& ui);

// Counts a dialog or pop-up help window as shown while it lives.
class BoxShown {
 public:
  explicit BoxShown(UiContext& ui) : ui_(ui) { ++ui_.boxesShown; }
  ~BoxShown() { --ui_.boxesShown; }
  BoxShown(const BoxShown&) = delete;
  BoxShown& operator=(const BoxShown&) = delete;

 private:
  UiContext& ui_;
};

// The dialogs, message boxes and help windows are drawn at their places on
// the PC's 80 x 25 screen; on a larger screen they stand centred on it.
// While a CentredBoxes lives, the writes, the cursor and the pointer cell of
// the routines below are those places, moved by ((rows - 25) / 2,
// (columns - 80) / 2), never less than 0 (so nothing moves at 80 x 24: no
// box reaches row 24).  A ScreenPlaces inside it takes the screen's own
// cells again, for the text window, the hint line and the menu bar.  Either
// gives back the origin it found when it ends.
class ScreenOrigin {
 public:
  ScreenOrigin(const ScreenOrigin&) = delete;
  ScreenOrigin& operator=(const ScreenOrigin&) = delete;

 protected:
  ScreenOrigin(UiContext& ui, int row, int column);
  ~ScreenOrigin();

 private:
  UiContext& ui_;
  int savedRow_, savedColumn_;
};
class CentredBoxes : public ScreenOrigin {
 public:
  explicit CentredBoxes(UiContext& ui);
};
class ScreenPlaces : public ScreenOrigin {
 public:
  explicit ScreenPlaces(UiContext& ui) : ScreenOrigin(ui, 0, 0) {}
};
// ShowMessage, ShowCancelBox, MessageBoxHelp and ShowPopupHelp centre their
// boxes themselves; ShowHint, the text window's repaint after a box and the
// idle repaint use the screen's places.

// End of the run: colour back to 7 on 0, screen cleared, shown, and the
// terminal restored.
void EndScreen(UiContext& ui);

// Reads one key code (see above), waiting for it.  Row and column > 0 place
// the cursor there (a low block) when InsertMode is 1; 0, 0 when the caller
// has placed it.  Before it waits: the idle repaint (TextWindow::IdleRepaint)
// when no key is waiting, MenuMode is 0, no dialog or pop-up help window is
// shown (UiContext::boxesShown) and RedrawPending is set.
int ReadKey(UiContext& ui, int row, int col);
// The next key code without waiting, or 0 when there is none (the polling
// of the cancel box while printing and searching).  Mouse: kLeftClick /
// kRightHeld as ReadKey gives them.  Shows the screen first.
int InKey(UiContext& ui);
// A key is waiting (it is not taken).
bool KeyWaiting(UiContext& ui);

void DrawBox(UiContext& ui, int top, int left, int width, int height, std::string_view title,
             int shadow);
void ShowMessage(UiContext& ui, std::string_view text);
void ShowCancelBox(UiContext& ui, std::string_view text);
// The last row: the text, blank padded to the screen's width, in the bar
// colours.
void ShowHint(UiContext& ui, std::string_view text);

// Text in a box's colours (kBarFore on kBoxBack): labels, fields, buttons.
void WriteInBox(UiContext& ui, int row, int col, std::string_view text);
// A box's separator row: the two tees around inner horizontal lines.
std::string BoxSeparator(int inner);

// Plain writes of the drawing routines; clipped at the screen's edge.
void WriteAt(UiContext& ui, int row, int col, std::string_view text, int fore, int back);
void PutAt(UiContext& ui, int row, int col, char byte, int fore, int back);
void ClearScreen(UiContext& ui, int fore, int back);

// Cursor: off; or on at (row, col) with the shape of the given insert mode
// (1: scan lines 5-7, 0: scan lines 0-7).
void CursorOff(UiContext& ui);
void CursorOn(UiContext& ui, int row, int col, int insert);
// The cursor's cell set (it is not shown) and read.
void PlaceCursor(UiContext& ui, int row, int col);
int CursorRow(UiContext& ui);
int CursorColumn(UiContext& ui);

// The mouse pointer around drawing: hidden / shown when MousePresent.
void HidePointer(UiContext& ui);
void ShowPointer(UiContext& ui);
// Pointer cell, for a caller that received kLeftClick or kRightHeld.
int PointerRow(UiContext& ui);
int PointerColumn(UiContext& ui);

void Beep(UiContext& ui);
// Shows what has been drawn now (before a long piece of work).
void Refresh(UiContext& ui);
// Hands the terminal to a child program and takes it back; everything is
// repainted by the next wait (the caller redraws its screen first).
void SuspendScreen(UiContext& ui);
void ResumeScreen(UiContext& ui);

}  // namespace zdt
