// How the document is shown: the window's place and size on the screen, the
// part of the document in it, the text cursor and the selection.
//
// The window geometry is the default (rows 3 ... 23, columns 2 ... 79) until
// a module's control lines ("R", "C") change it; every load sets it back.
// Positions are document lines and columns, 1-based.
#pragma once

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

  // Window geometry: the first text row and the rows below it, the first
  // text column and the columns shown.
  int textTop = 3;
  int textRows = 20;
  int textLeft = 2;
  int textWidth = 78;

  // The default geometry, as every load starts.
  void ResetGeometry() {
    textTop = 3;
    textRows = 20;
    textLeft = 2;
    textWidth = 78;
  }
};

}  // namespace zdt
