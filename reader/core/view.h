// How the document is shown: the window's place and size on the screen, the
// part of the document in it, the text cursor and the selection.
//
// The window geometry is the default until a module's control lines ("R",
// "C") change it; every load sets it back.  The default window takes every
// row of the screen between the menu bar and the hint line (on 80 x 25 the
// text on rows 3 ... 23, the frame on rows 2 and 24) and its width up to the
// document's line width (columns 2 ... 79 on 80 columns), centred.
// Positions are document lines and columns, 1-based.
#pragma once

#include "reader/core/document.h"

namespace zdt {

struct View {
  // The document lines in the window: TopLine on row textTop, at most
  // TopLine + textRows at the bottom.
  int topLine = 1;
  int bottomLine = 1;
  // The text cursor: 1 <= cursorLine <= LineCount, 1 <= cursorCol <= textWidth.
  int cursorLine = 1;
  int cursorCol = 1;
  // The selection runs from its anchor to the cursor.
  bool selectionActive = false;
  int selAnchorLine = 1;
  int selAnchorCol = 1;
  // The text the last Find matched, shown as a selection is (reversed)
  // until the next key: on matchLine, matchLength columns from the cursor
  // column (0: none shown).
  int matchLine = 0;
  int matchLength = 0;
  // The screen row of the scroll-bar thumb as drawn last (0: none yet).
  int thumbRow = 0;
  // Where the frame was drawn last, so that a change of the window's size
  // can clear what was left outside the new one.  Before the first frame:
  // the full-size window, which covers the start-up banner.
  int frameTop = 3;
  int frameLeft = 2;
  int frameRows = 20;
  int frameWidth = 78;

  // The screen the window stands on (SetScreenSize in the views).
  int screenRows = 25;
  int screenColumns = 80;

  // Window geometry: the first text row and the rows below it, the first
  // text column and the columns shown.
  int textTop = 3;
  int textRows = 20;
  int textLeft = 2;
  int textWidth = 78;

  // The default geometry, as every load starts.
  void ResetGeometry() {
    textTop = 3;
    textRows = screenRows - 5;
    textWidth = screenColumns - 2 < kLineWidth ? screenColumns - 2 : kLineWidth;
    textLeft = 2 + (screenColumns - 2 - textWidth) / 2;
  }
  bool HasDefaultGeometry() const {
    View fresh = *this;
    fresh.ResetGeometry();
    return textTop == fresh.textTop && textRows == fresh.textRows && textLeft == fresh.textLeft &&
           textWidth == fresh.textWidth;
  }
};

}  // namespace zdt
