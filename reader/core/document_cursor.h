// Positions and links in the document shown: the cursor kept inside the
// window, the selection and its range, the link under the cursor and the
// next and previous one.  Nothing here draws; what the window shows follows
// at the next repaint (ending a selection repaints at once, through the
// text window, RepaintText).
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// The cursor back inside the document and the window, TopLine and
// BottomLine moved with it.
void KeepCursorInView(ReaderState& state);
// The cursor one column past the last character of its line that stands
// in the window.
void CursorToLineEnd(ReaderState& state);

// Selection: anchored at the cursor when it begins; ending it repaints the
// text window.
void BeginSelection(ReaderState& state);
void EndSelection(ReaderState& state);
void GetSelectionRange(const ReaderState& state, int& line1, int& col1, int& line2, int& col2);

// Links.  The link whose marks enclose the cursor (Document::LinkAtColumn);
// 0 when none.
int LinkAtCursor(const ReaderState& state);
// The next link after the cursor (on its line right of it, or later) and
// the previous one; 0 when there is none.
int NextLinkFromCursor(const ReaderState& state);
int PreviousLinkFromCursor(const ReaderState& state);
// Tab / Shift+Tab: the cursor onto the link's start mark, repaint deferred.
void HopToNextLink(ReaderState& state);
void HopToPreviousLink(ReaderState& state);

}  // namespace zdt
