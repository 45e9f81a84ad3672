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

// Drawing.
void DrawTextFrame(ReaderState& state);
void ScrollTextWindow(ReaderState& state, int delta);
void UpdateCursor(ReaderState& state);
void DrawSelection(ReaderState& state);
// Removes a box, menu or help window drawn over the text window: the
// window's repaint, which covers any box while the window has its full
// size.  A module's smaller window leaves parts of a box outside it; then
// rows 2 to 24 are cleared and the frame is drawn again as well.
void RepaintAfterBox(ReaderState& state);

// Cursor movement.
void KeepCursorInView(ReaderState& state);
void CursorDown(ReaderState& state, int n);
void CursorUp(ReaderState& state, int n);
void CursorToLineEnd(ReaderState& state);

// Selection.
void BeginSelection(ReaderState& state);
void EndSelection(ReaderState& state);
void GetSelectionRange(const ReaderState& state, int& line1, int& col1, int& line2, int& col2);

// Links.  LinkAtColumn finds the link whose marks enclose (line, column),
// from the start mark to one column past the end mark; 0 when none.
int LinkAtColumn(const ReaderState& state, int line, int column);
int LinkAtCursor(const ReaderState& state);
// The next link after the cursor (on its line right of it, or later) and
// the previous one; 0 when there is none.
int NextLinkFromCursor(const ReaderState& state);
int PreviousLinkFromCursor(const ReaderState& state);
// Tab / Shift+Tab: the cursor onto the link's start mark, repaint deferred.
void HopToNextLink(ReaderState& state);
void HopToPreviousLink(ReaderState& state);

// The keys of the document view (cursor and Shift+cursor keys); false when
// the code is not one of them.
bool HandleViewerKey(ReaderState& state, int code);
// A left click (key::kLeftClick) in the document view; the pointer is asked for here.
// Sets result to code::kMenuOpened when the click asked for a menu, else to
// code::kNone.
void HandleViewerClick(ReaderState& state, int& result);

}  // namespace zdt
