/*
 * Moves the cursor and the selection of a View over a document that is only read here. The
 * selection is stored as a flag and an anchor; its other end is wherever the cursor stands when
 * the range is asked for. A link hop takes the link number from the document's own searches, puts
 * the cursor on that link and lets KeepCursorInView scroll the window to it.
 */
#include "reader/core/document_cursor.h"

#include <algorithm>

#include "bookformat/markup.h"
#include "host/basic_text.h"

namespace zdt {

void KeepCursorInView(const Document& document, View& view) {
  view.cursorLine = std::max(1, std::min(view.cursorLine, document.LineCount()));
  if (view.cursorLine < view.topLine)
    view.topLine = view.cursorLine;
  else if (view.cursorLine > view.topLine + view.textRows)
    view.topLine = view.cursorLine - view.textRows;
  if (view.topLine < 1) view.topLine = 1;
  view.bottomLine = view.topLine + view.textRows;
  view.cursorCol = std::max(1, std::min(view.cursorCol, view.textWidth));
}

void CursorToLineEnd(const Document& document, View& view) {
  const std::string& line = document.Line(view.cursorLine);
  // The scan starts one column short of the width so that k + 1 still lies in the window; on a
  // blank line the cursor stays put.
  for (int k = view.textWidth - 1; k >= 1; --k) {
    if (k <= static_cast<int>(line.size()) && line[k - 1] != ' ') {
      view.cursorCol = k + 1;
      return;
    }
  }
}

void BeginSelection(View& view) {
  if (view.selectionActive) return;
  view.selectionActive = true;
  view.selAnchorLine = view.cursorLine;
  view.selAnchorCol = view.cursorCol;
}

void EndSelection(View& view, TextWindow& window) {
  if (!view.selectionActive) return;
  view.selectionActive = false;
  window.Repaint();
}

void GetSelectionRange(const View& view, int& line1, int& col1, int& line2, int& col2) {
  if (view.selAnchorLine == view.cursorLine) {
    line1 = line2 = view.cursorLine;
    // The anchor's column belongs to the range, the cursor's does not: anchor 5 with cursor 9
    // gives 5 to 8, anchor 9 with cursor 5 gives 6 to 9.
    if (view.cursorCol > view.selAnchorCol) {
      col1 = view.selAnchorCol;
      col2 = view.cursorCol - 1;
    } else if (view.cursorCol < view.selAnchorCol) {
      col1 = view.cursorCol + 1;
      col2 = view.selAnchorCol;
    } else {
      col1 = view.selAnchorCol;
      col2 = view.selAnchorCol - 1;  // empty
    }
    return;
  }
  line1 = std::min(view.selAnchorLine, view.cursorLine);
  line2 = std::max(view.selAnchorLine, view.cursorLine);
  col1 = 1;
  col2 = view.textWidth;
}

int LinkAtCursor(const Document& document, const View& view) {
  return document.LinkAtColumn(view.cursorLine, view.cursorCol);
}

int NextLinkFromCursor(const Document& document, const View& view) {
  return document.NextLinkAfter(view.cursorLine, view.cursorCol);
}

int PreviousLinkFromCursor(const Document& document, const View& view) {
  return document.PreviousLinkBefore(view.cursorLine, view.cursorCol);
}

namespace {

void HopTo(const Document& document, View& view, TextWindow& window, int k) {
  if (k == 0) return;
  view.cursorLine = document.LinkAt(k).line;
  view.cursorCol = document.LinkAt(k).column;
  KeepCursorInView(document, view);
  window.RepaintWhenIdle();
}

}  // namespace

void HopToNextLink(const Document& document, View& view, TextWindow& window) {
  HopTo(document, view, window, NextLinkFromCursor(document, view));
}
void HopToPreviousLink(const Document& document, View& view, TextWindow& window) {
  HopTo(document, view, window, PreviousLinkFromCursor(document, view));
}

}  // namespace zdt
