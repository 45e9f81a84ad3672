#include "reader/core/list_editing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "reader/core/document.h"
#include "reader/core/document_cursor.h"

namespace zdt {

using bookformat::kLinkEnd;
using bookformat::kLinkStart;

namespace {

bool IsMark(char c) { return c == kLinkStart || c == kLinkEnd; }

// A column outside the line reads as a blank, which is no link mark, so callers can scan past
// either end without a check of their own.
char CharAt(const std::string& line, int column) {
  return column >= 1 && column <= static_cast<int>(line.size()) ? line[column - 1] : ' ';
}

// True also when column lies past the end of the line.
bool BlankFrom(const std::string& line, int column) {
  for (int i = std::max(column, 1); i <= static_cast<int>(line.size()); ++i)
    if (line[i - 1] != ' ') return false;
  return true;
}

// The link with a mark at column of line n: the one whose start mark stands
// there, else the one whose marks enclose it; 0 when none.
int LinkWithMarkAt(const Document& document, int n, int column) {
  int k = CharAt(document.Line(n), column) == kLinkStart ? document.LinkStartingAt(n, column) : 0;
  if (k == 0) k = document.LinkAtColumn(n, column);
  return k;
}

// The column of the end mark of link k, 0 when its line has none after it.
int EndMarkOf(const Document& document, int k) {
  const Link& link = document.LinkAt(k);
  return static_cast<int>(
      host::InStr(link.column + 1, document.Line(link.line), std::string(1, kLinkEnd)));
}

// The selection inside one line, columns c1 ... c2 of the cursor line.
void DeleteSpan(Document& document, View& view, int c1, int c2,
                const ConfirmLinkDeletion& confirm) {
  const int n = view.cursorLine;
  std::vector<int> kept;  // links whose deletion was declined
  // Each link with a mark in the span is offered once.  A confirmed link
  // loses its marks (and leaves the table), which moves the span; the scan
  // then starts again.
  bool rescan = true;
  while (rescan) {
    rescan = false;
    for (int col = c1; col <= c2; ++col) {
      if (!IsMark(CharAt(document.Line(n), col))) continue;
      const int k = LinkWithMarkAt(document, n, col);
      if (k == 0 || std::find(kept.begin(), kept.end(), k) != kept.end()) continue;
      const int s = document.LinkAt(k).column;
      const int e = EndMarkOf(document, k);
      if (!confirm(col)) {
        kept.push_back(k);
        continue;
      }
      for (int& other : kept)
        if (other > k) --other;
      int newC1 = c1, newC2 = c2;
      for (int p : {s, e}) {
        if (p <= 0) continue;
        if (p < c1) --newC1;
        if (p <= c2) --newC2;
      }
      c1 = newC1;
      c2 = newC2;
      rescan = true;
      break;
    }
  }
  // A declined link stays whole: its marks and text within the span are
  // not removed, so it still leads where it did.  The rest of the span goes,
  // piece by piece from the right, so that the columns left of a piece stay.
  std::vector<bool> keep(kLineWidth + 2, false);
  for (int k : kept) {
    const int s = document.LinkAt(k).column;
    const int e = EndMarkOf(document, k);
    const int last = e > 0 ? e : c2;
    for (int p = std::max(s, c1); p <= std::min(last, c2); ++p) keep[p] = true;
  }
  const int right = std::min(c2, kLineWidth);
  for (int p = right; p >= c1;) {
    if (keep[p]) {
      --p;
      continue;
    }
    int q = p;
    while (q - 1 >= c1 && !keep[q - 1]) --q;
    document.DeleteSpan(n, q, p);
    p = q - 1;
  }
  view.cursorCol = c1;
}

}  // namespace

void DeleteCursorLine(Document& document, View& view, TextWindow& window) {
  if (view.cursorLine >= 1 && view.cursorLine <= document.LineCount())
    document.DeleteLine(view.cursorLine);
  window.RepaintWhenIdle();
  KeepCursorInView(document, view);
}

int DeleteAtCursor(Document& document, View& view, TextWindow& window,
                   const ConfirmLinkDeletion& confirm) {
  int pulledUp = 0;
  const int n = view.cursorLine;
  if (!view.selectionActive) {
    if (n >= 1 && n <= document.LineCount()) {
      const int col = view.cursorCol;
      if (IsMark(CharAt(document.Line(n), col))) {
        confirm(col);
      } else if (col >= 1 && col <= kLineWidth) {
        document.DeleteSpan(n, col, col);
        if (BlankFrom(document.Line(n), col)) pulledUp = JoinNextLine(document, view);
      }
    }
  } else {
    int line1, col1, line2, col2;
    GetSelectionRange(view, line1, col1, line2, col2);
    if (line1 != line2) {
      for (int l = line2; l >= line1; --l) {
        view.cursorLine = l;
        DeleteCursorLine(document, view, window);
      }
      view.cursorLine = line1;
    } else if (col2 >= col1) {
      view.cursorLine = line1;
      DeleteSpan(document, view, col1, std::min(col2, kLineWidth), confirm);
    }
  }
  KeepCursorInView(document, view);
  EndSelection(view, window);
  window.RepaintWhenIdle();
  return pulledUp;
}

int JoinNextLine(Document& document, View& view) {
  const int n = view.cursorLine;
  const int col = view.cursorCol;
  if (n < 1 || n >= document.LineCount() || col >= view.textWidth) return 0;
  const int room = view.textWidth - col - 1;
  const std::string& next = document.Line(n + 1);
  int d = 0;
  if (host::InStr(host::Left(next, room), std::string(1, kLinkStart)) > 0) {
    // Break only where every link before the break is closed.
    for (int p = room; p >= 1 && d == 0; --p) {
      if (CharAt(next, p) != ' ') continue;
      int open = 0;
      for (int i = 1; i < p; ++i) {
        if (next[i - 1] == kLinkStart) ++open;
        if (next[i - 1] == kLinkEnd) --open;
      }
      if (open == 0) d = p;
    }
  } else {
    for (int p = std::max(room, 1); p <= 89 - col && d == 0; ++p)
      if (CharAt(next, p) == ' ') d = p;
  }
  int moved = 0;
  if (d > 0) {
    // The first d characters of the next line, with their links, go up
    // after the cursor.
    document.SplitLine(n + 1, d + 1);
    moved = document.JoinLines(n, col + 1);
  }
  if (n + 1 < document.LineCount() && BlankFrom(document.Line(n + 1), 1))
    document.DeleteLine(n + 1);
  return moved;
}

}  // namespace zdt
