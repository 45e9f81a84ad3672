// Positions and links in the document shown: the cursor kept inside the
// window, the selection and its range, the link under the cursor and the
// next and previous one.  Nothing here draws; what the window shows follows
// at the next repaint, which these routines ask of the text window
// (text_window.h): at once when a selection ends, when the keyboard is idle
// after a link hop.
#pragma once

#include "reader/core/document.h"
#include "reader/core/view.h"
#include "reader/toolkit/text_window.h"

namespace zdt {

// The cursor back inside the document and the window, TopLine and
// BottomLine moved with it.
void KeepCursorInView(const Document& document, View& view);
// The cursor one column past the last character of its line that stands
// in the window.
void CursorToLineEnd(const Document& document, View& view);

// Selection: anchored at the cursor when it begins; ending it repaints the
// text window.
void BeginSelection(View& view);
void EndSelection(View& view, TextWindow& window);
void GetSelectionRange(const View& view, int& line1, int& col1, int& line2, int& col2);

// Links.  The link whose marks enclose the cursor (Document::LinkAtColumn);
// 0 when none.
int LinkAtCursor(const Document& document, const View& view);
// The next link after the cursor (on its line right of it, or later) and
// the previous one; 0 when there is none.
int NextLinkFromCursor(const Document& document, const View& view);
int PreviousLinkFromCursor(const Document& document, const View& view);
// Tab / Shift+Tab: the cursor onto the link's start mark, the repaint left
// for the idle moment.
void HopToNextLink(const Document& document, View& view, TextWindow& window);
void HopToPreviousLink(const Document& document, View& view, TextWindow& window);

}  // namespace zdt
