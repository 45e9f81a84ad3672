#include "reader/core/document_cursor.h"

#include <algorithm>

#include "bookformat/markup.h"
#include "host/basic_text.h"

namespace zdt {

void KeepCursorInView(ReaderState& state) {
  state.view.cursorLine = std::max(1, std::min(state.view.cursorLine, state.document.LineCount()));
  if (state.view.cursorLine < state.view.topLine)
    state.view.topLine = state.view.cursorLine;
  else if (state.view.cursorLine > state.view.topLine + state.view.textRows)
    state.view.topLine = state.view.cursorLine - state.view.textRows;
  if (state.view.topLine < 1) state.view.topLine = 1;
  state.view.bottomLine = state.view.topLine + state.view.textRows;
  state.view.cursorCol = std::max(1, std::min(state.view.cursorCol, state.view.textWidth));
}

void CursorToLineEnd(ReaderState& state) {
  const std::string& line = state.document.Line(state.view.cursorLine);
  for (int k = state.view.textWidth - 1; k >= 1; --k) {
    if (k <= static_cast<int>(line.size()) && line[k - 1] != ' ') {
      state.view.cursorCol = k + 1;
      return;
    }
  }
}

void BeginSelection(ReaderState& state) {
  if (state.view.selectionActive) return;
  state.view.selectionActive = true;
  state.view.selAnchorLine = state.view.cursorLine;
  state.view.selAnchorCol = state.view.cursorCol;
}

void EndSelection(ReaderState& state) {
  if (!state.view.selectionActive) return;
  state.view.selectionActive = false;
  RepaintText(state);
}

void GetSelectionRange(const ReaderState& state, int& line1, int& col1, int& line2, int& col2) {
  if (state.view.selAnchorLine == state.view.cursorLine) {
    line1 = line2 = state.view.cursorLine;
    if (state.view.cursorCol > state.view.selAnchorCol) {
      col1 = state.view.selAnchorCol;
      col2 = state.view.cursorCol - 1;
    } else if (state.view.cursorCol < state.view.selAnchorCol) {
      col1 = state.view.cursorCol + 1;
      col2 = state.view.selAnchorCol;
    } else {
      col1 = state.view.selAnchorCol;
      col2 = state.view.selAnchorCol - 1;  // empty
    }
    return;
  }
  line1 = std::min(state.view.selAnchorLine, state.view.cursorLine);
  line2 = std::max(state.view.selAnchorLine, state.view.cursorLine);
  col1 = 1;
  col2 = state.view.textWidth;
}

int LinkAtCursor(const ReaderState& state) {
  return state.document.LinkAtColumn(state.view.cursorLine, state.view.cursorCol);
}

int NextLinkFromCursor(const ReaderState& state) {
  return state.document.NextLinkAfter(state.view.cursorLine, state.view.cursorCol);
}

int PreviousLinkFromCursor(const ReaderState& state) {
  return state.document.PreviousLinkBefore(state.view.cursorLine, state.view.cursorCol);
}

namespace {

void HopTo(ReaderState& state, int k) {
  if (k == 0) return;
  state.view.cursorLine = state.document.LinkAt(k).line;
  state.view.cursorCol = state.document.LinkAt(k).column;
  KeepCursorInView(state);
  state.ui.redrawPending = 1;
}

}  // namespace

void HopToNextLink(ReaderState& state) { HopTo(state, NextLinkFromCursor(state)); }
void HopToPreviousLink(ReaderState& state) { HopTo(state, PreviousLinkFromCursor(state)); }

}  // namespace zdt
