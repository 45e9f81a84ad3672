// The hypertext text viewer: the framed text window with its scroll bar, the
// text cursor, paging, link hopping and the selection.
//
// Screen layout with the default geometry (TextTop 3, TextRows 20, TextLeft
// 2, TextWidth 78): the frame on rows 2 and 24 and columns 1 and 80, the
// text on rows 3 ... 23 (TextRows + 1 lines), the scroll bar on the right
// frame column (arrows on rows 3 and 23, track between, the thumb shown as a
// gap).  A link shows as its marks around its text: 0x11 text 0x10.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// The screen's size in cells (at least 80 x 24): the screen model of that
// size (blank), the hint line on its last row, and the default window
// (View::ResetGeometry) sized to it, now when it is shown, else at the next
// load.  The caller draws the screen again.
void SetScreenSize(ReaderState& state, int rows, int columns);
// The same, and the screen drawn again: the menu bar, the window around the
// cursor's line, the hint line as it was.
void LayOutScreen(ReaderState& state, int rows, int columns);

// Drawing.
void DrawTextFrame(ReaderState& state);
void ScrollTextWindow(ReaderState& state, int delta);
void UpdateCursor(ReaderState& state);
void DrawSelection(ReaderState& state);
// The text the last Find matched (View::matchLine), reversed; and no more
// of it, the window drawn again when it showed it.
void DrawMatch(ReaderState& state);
void EndMatch(ReaderState& state);
// Removes a box, menu or help window drawn over the text window: the
// window's repaint, which covers any box while the window has its full
// size.  A module's smaller window leaves parts of a box outside it; then
// rows 2 to 24 are cleared and the frame is drawn again as well.
void RepaintAfterBox(ReaderState& state);

// Cursor movement by lines, scrolling the window when the cursor leaves it.
// On the last line, and on the first line of any module but the contents,
// the hint names the key that goes on to the next or previous module.
void CursorDown(ReaderState& state, int n);
void CursorUp(ReaderState& state, int n);

// The keys of the document view (cursor and Shift+cursor keys, and the
// wheel, which scrolls the window by kWheelLines a step and moves the cursor
// only when it would leave the window); false when the code is not one of
// them.
bool HandleViewerKey(ReaderState& state, int code);
// A left click (key::kLeftClick) in the document view; the pointer is asked
// for here.  Sets result to code::kMenuOpened when the click asked for a menu, else to
// code::kNone.
void HandleViewerClick(ReaderState& state, int& result);

}  // namespace zdt
