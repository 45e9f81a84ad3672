/*
 * Edits the document buffer in place and corrects the link table in the same step, so that columns
 * in the text and in the table never drift apart between edits. Lines, columns and link numbers
 * count from 1. DeleteAtCursor chooses the kind of deletion: a character, a span inside one line
 * or whole lines; a character deletion that leaves the rest of the line blank goes on to
 * JoinNextLine. The edits work on state.cursorLine, so it must be set before they are called.
 * Edited lines are padded back to kLineWidth.
 */
#include "reader/core/list_editing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "reader/core/document_cursor.h"
#include "reader/toolkit/screen.h"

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

// Removes line n of the document: the links on it match nothing, later
// lines and their links move up, the freed last line is blanked.  With one
// line only, that line is cleared.
void RemoveLine(ReaderState& state, int n) {
  for (int k = 1; k <= state.linkCount; ++k) {
    Link& link = state.linkTable[k];
    if (link.line == n)
      link.line = 0;
    else if (link.line > n)
      --link.line;
  }
  if (state.lineCount > 1) {
    std::move(state.docLines.begin() + n + 1, state.docLines.begin() + state.lineCount + 1,
              state.docLines.begin() + n);
    state.docLines[state.lineCount] = host::Space(kLineWidth);
    --state.lineCount;
  } else {
    state.docLines[n] = host::Space(kLineWidth);
  }
}

// The selection inside one line, columns c1 ... c2 of the cursor line.
void DeleteSpan(ReaderState& state, int c1, int c2, const ConfirmLinkDeletion& confirm) {
  // Expects 1 <= c1 and c2 <= kLineWidth; the keep table below is sized for that.
  const int n = state.cursorLine;
  std::vector<int> kept;  // links whose deletion was declined
  // Each link with a mark in the span is offered once.  A confirmed link
  // loses its marks, which moves the span; the scan then starts again.
  bool rescan = true;
  while (rescan) {
    rescan = false;
    for (int col = c1; col <= c2; ++col) {
      const std::string& line = state.docLines[n];
      if (!IsMark(CharAt(line, col))) continue;
      // A start mark is matched to its own entry first; LinkAtColumn serves for end marks and for
      // a start mark without an entry.
      int k = CharAt(line, col) == kLinkStart ? LinkStartingAt(state, n, col) : 0;
      if (k == 0) k = LinkAtColumn(state, n, col);
      if (k == 0 || std::find(kept.begin(), kept.end(), k) != kept.end()) continue;
      // Both mark positions are read before the question, because an agreed deletion changes the
      // line and the table.
      const int s = state.linkTable[k].column;
      const int e = static_cast<int>(host::InStr(s + 1, line, std::string(1, kLinkEnd)));
      if (!confirm(state, col)) {
        kept.push_back(k);
        continue;
      }
      // A mark left of the span shifts both ends by one, a mark inside it only the right end. With
      // columns 3 to 14 and marks at 3 and 6, the span becomes 3 to 12 and still covers the same
      // text.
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
  // not removed, so it still leads where it did.
  std::string& line = state.docLines[n];
  // Columns of declined links are spared even inside the span. Without an end mark the link is
  // taken to reach the end of the span.
  std::vector<bool> keep(kLineWidth + 2, false);
  for (int k : kept) {
    const int s = state.linkTable[k].column;
    long e = host::InStr(s + 1, line, std::string(1, kLinkEnd));
    const int last = e > 0 ? static_cast<int>(e) : c2;
    for (int p = std::max(s, c1); p <= std::min(last, c2); ++p) keep[p] = true;
  }
  std::string result;
  result.reserve(kLineWidth);
  // For each old column, the number of columns removed to its left, which is how far a link there
  // moves. If 3 to 14 is selected and links at 3 to 6 and 9 to 13 are kept, columns 7, 8 and 14
  // go: the link at 9 moves to 7 and one at 16 to 13.
  std::vector<int> removedBefore(line.size() + 2, 0);
  int removed = 0;
  for (int p = 1; p <= static_cast<int>(line.size()); ++p) {
    removedBefore[p] = removed;
    if (p >= c1 && p <= c2 && !keep[p])
      ++removed;
    else
      result += line[p - 1];
  }
  for (int k = 1; k <= state.linkCount; ++k) {
    Link& link = state.linkTable[k];
    if (link.line == n && link.column >= 1 && link.column <= static_cast<int>(line.size()))
      link.column -= removedBefore[link.column];
  }
  line = host::PadRight(result, kLineWidth);
  state.cursorCol = c1;
}

}  // namespace

// The character is tested as well as the table, so an entry whose column no longer holds a start
// mark is not returned.
int LinkStartingAt(const ReaderState& state, int line, int column) {
  if (line < 1 || line > kMaxLines) return 0;
  if (CharAt(state.docLines[line], column) != kLinkStart) return 0;
  for (int k = 1; k <= state.linkCount; ++k) {
    const Link& link = state.linkTable[k];
    if (link.line == line && link.column == column) return k;
  }
  return 0;
}

// Link k must lie on the cursor line, as its column is applied to that line. Without an end mark
// only the start mark is taken out.
void RemoveLinkMarks(ReaderState& state, int k) {
  const int n = state.cursorLine;
  Link& link = state.linkTable[k];
  const int s = link.column;
  std::string& line = state.docLines[n];
  const int e = static_cast<int>(host::InStr(s + 1, line, std::string(1, kLinkEnd)));
  if (e > 0)
    line = host::Left(line, s - 1) + host::Mid(line, s + 1, e - s - 1) + host::Mid(line, e + 1);
  else
    line = host::Left(line, s - 1) + host::Mid(line, s + 1);
  line = host::PadRight(line, kLineWidth);
  for (int j = 1; j <= state.linkCount; ++j) {
    Link& other = state.linkTable[j];
    if (j == k || other.line != n) continue;
    const int c = other.column;
    // Columns are compared with the old mark positions: with marks at 5 and 15, a link at 21
    // passes both and moves to 19, while one between them would move by one.
    other.column -= (c > s ? 1 : 0) + (e > 0 && c > e ? 1 : 0);
  }
  link.targetLine = 0;
  link.line = 0;
}

void DeleteCursorLine(ReaderState& state) {
  // With the cursor outside the document nothing is removed, but a redraw is still requested.
  if (state.cursorLine >= 1 && state.cursorLine <= state.lineCount)
    RemoveLine(state, state.cursorLine);
  state.ui.redrawPending = 1;
  KeepCursorInView(state);
}

void DeleteAtCursor(ReaderState& state, const ConfirmLinkDeletion& confirm) {
  const int n = state.cursorLine;
  if (!state.selectionActive) {
    if (n >= 1 && n <= kMaxLines) {
      std::string& line = state.docLines[n];
      const int col = state.cursorCol;
      if (IsMark(CharAt(line, col))) {
        // A mark is not erased by itself, since its partner and the table entry would be left
        // behind; the answer needs no handling here because the callback does the removal.
        confirm(state, col);
      } else if (col >= 1 && col <= static_cast<int>(line.size())) {
        line.erase(static_cast<size_t>(col - 1), 1);
        // The blank added at the end keeps the line's length unchanged.
        line += ' ';
        for (int k = 1; k <= state.linkCount; ++k) {
          Link& link = state.linkTable[k];
          if (link.line == n && link.column > col) --link.column;
        }
        if (BlankFrom(state.docLines[n], col)) JoinNextLine(state);
      }
    }
  } else {
    int line1, col1, line2, col2;
    GetSelectionRange(state, line1, col1, line2, col2);
    if (line1 != line2) {
      // Going from last to first keeps the numbers of the lines still to be deleted unchanged. The
      // cursor is set on every turn because DeleteCursorLine works on it and then calls
      // KeepCursorInView.
      for (int l = line2; l >= line1; --l) {
        state.cursorLine = l;
        DeleteCursorLine(state);
      }
      state.cursorLine = line1;
    } else if (col2 >= col1) {
      state.cursorLine = line1;
      DeleteSpan(state, col1, std::min(col2, kLineWidth), confirm);
    }
  }
  KeepCursorInView(state);
  EndSelection(state);
  state.ui.redrawPending = 1;
}

void JoinNextLine(ReaderState& state) {
  const int n = state.cursorLine;
  const int col = state.cursorCol;
  if (n < 1 || n >= state.lineCount || col >= state.textWidth) return;
  // Columns left after the cursor, less one: 78 - 61 - 1 = 16.
  const int room = state.textWidth - col - 1;
  std::string& next = state.docLines[n + 1];
  int d = 0;
  // With a start mark in the room, the break is sought backwards from its end, so the text taken
  // stays inside the window. If no blank qualifies, d stays 0 and no text moves.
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
    // Without one, the search goes forwards, so a word crossing the end of the room is taken
    // whole. The limit lets the joined text reach column 89 at most; with no blank up to there,
    // nothing moves.
    for (int p = std::max(room, 1); p <= 89 - col && d == 0; ++p)
      if (CharAt(next, p) == ' ') d = p;
  }
  if (d > 0) {
    std::string& line = state.docLines[n];
    line = host::PadRight(host::Left(line, col) + host::Left(next, d), kLineWidth);
    next = host::PadRight(host::Mid(next, d + 1), kLineWidth);
    for (int k = 1; k <= state.linkCount; ++k) {
      Link& link = state.linkTable[k];
      if (link.line != n + 1) continue;
      // Links up to the break go to the cursor line: with col 61, one at column 4 lands on 65.
      // Those after it stay and move left by d.
      if (link.column <= d) {
        link.line = n;
        link.column += col;
        Beep(state.ui);
      } else {
        link.column -= d;
      }
    }
  }
  // Runs even when no text was moved, so a next line that was blank already is removed too.
  if (n + 1 < state.lineCount && BlankFrom(state.docLines[n + 1], 1)) RemoveLine(state, n + 1);
}

}  // namespace zdt
