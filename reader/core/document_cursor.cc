#include "reader/core/document_cursor.h"

#include <algorithm>

#include "bookformat/markup.h"
#include "host/basic_text.h"

namespace zdt {

void KeepCursorInView(ReaderState& state) {
  state.cursorLine = std::max(1, std::min(state.cursorLine, state.document.LineCount()));
  if (state.cursorLine < state.topLine)
    state.topLine = state.cursorLine;
  else if (state.cursorLine > state.topLine + state.textRows)
    state.topLine = state.cursorLine - state.textRows;
  if (state.topLine < 1) state.topLine = 1;
  state.bottomLine = state.topLine + state.textRows;
  state.cursorCol = std::max(1, std::min(state.cursorCol, state.textWidth));
}

void CursorToLineEnd(ReaderState& state) {
  const std::string& line = state.document.Line(state.cursorLine);
  for (int k = state.textWidth - 1; k >= 1; --k) {
    if (k <= static_cast<int>(line.size()) && line[k - 1] != ' ') {
      state.cursorCol = k + 1;
      return;
    }
  }
}

void BeginSelection(ReaderState& state) {
  if (state.selectionActive) return;
  state.selectionActive = true;
  state.selAnchorLine = state.cursorLine;
  state.selAnchorCol = state.cursorCol;
}

void EndSelection(ReaderState& state) {
  if (!state.selectionActive) return;
  state.selectionActive = false;
  RepaintText(state);
}

void GetSelectionRange(const ReaderState& state, int& line1, int& col1, int& line2, int& col2) {
  if (state.selAnchorLine == state.cursorLine) {
    line1 = line2 = state.cursorLine;
    if (state.cursorCol > state.selAnchorCol) {
      col1 = state.selAnchorCol;
      col2 = state.cursorCol - 1;
    } else if (state.cursorCol < state.selAnchorCol) {
      col1 = state.cursorCol + 1;
      col2 = state.selAnchorCol;
    } else {
      col1 = state.selAnchorCol;
      col2 = state.selAnchorCol - 1;  // empty
    }
    return;
  }
  line1 = std::min(state.selAnchorLine, state.cursorLine);
  line2 = std::max(state.selAnchorLine, state.cursorLine);
  col1 = 1;
  col2 = state.textWidth;
}

int LinkAtCursor(const ReaderState& state) {
  return state.document.LinkAtColumn(state.cursorLine, state.cursorCol);
}

int NextLinkFromCursor(const ReaderState& state) {
  return state.document.NextLinkAfter(state.cursorLine, state.cursorCol);
}

int PreviousLinkFromCursor(const ReaderState& state) {
  return state.document.PreviousLinkBefore(state.cursorLine, state.cursorCol);
}

namespace {

void HopTo(ReaderState& state, int k) {
  if (k == 0) return;
  state.cursorLine = state.document.LinkAt(k).line;
  state.cursorCol = state.document.LinkAt(k).column;
  KeepCursorInView(state);
  state.ui.redrawPending = 1;
}

}  // namespace

void HopToNextLink(ReaderState& state) { HopTo(state, NextLinkFromCursor(state)); }
void HopToPreviousLink(ReaderState& state) { HopTo(state, PreviousLinkFromCursor(state)); }

}  // namespace zdt
