#include "reader/core/notepad_editing.h"

#include <algorithm>

#include "host/basic_text.h"
#include "reader/core/document_cursor.h"

namespace zdt {

namespace {

bool IsBlankFrom(const std::string& line, int column) {
  return line.find_first_not_of(' ', static_cast<size_t>(column - 1)) == std::string::npos;
}

// SplitAtCursor with the cursor at column.
NotepadEdit SplitAt(Document& document, const View& view, int column) {
  View at = view;
  at.cursorCol = column;
  return SplitAtCursor(document, at);
}

int TextLength(const Document& document, int n) {
  return static_cast<int>(host::RTrim(document.Line(n)).size());
}

// A pasted line cut into the pieces that go on successive lines: the
// first into room columns, the others into width - 1 (so that no text stands
// in the last visible column), each broken at its last blank that fits
// (the blank dropped), or at the room's end when a word is longer.
std::vector<std::string> PiecesOf(std::string t, int room, int width) {
  std::vector<std::string> pieces;
  for (;;) {
    const size_t fits = static_cast<size_t>(std::max(0, room));
    if (t.size() <= fits) {
      pieces.push_back(t);
      return pieces;
    }
    size_t cut = t.rfind(' ', fits);
    if (cut == std::string::npos || cut == 0) cut = fits;
    pieces.push_back(t.substr(0, cut));
    t.erase(0, cut < t.size() && t[cut] == ' ' ? cut + 1 : cut);
    room = width - 1;
  }
}

}  // namespace

NotepadEdit SplitAtCursor(Document& document, const View& view) {
  const int k = LinkAtCursor(document, view);
  if (k > 0 && view.cursorCol != document.LinkAt(k).column) return NotepadEdit::kInsideLink;
  if (!document.CanGrow()) return NotepadEdit::kFull;
  document.SplitLine(view.cursorLine, view.cursorCol);
  return NotepadEdit::kDone;
}

void Rewrap(Document& document, View& view) {
  const int width = view.textWidth;
  const std::string blank = host::Space(kLineWidth);
  const int first = std::max(1, view.cursorLine - 1);
  int last = first + 1;
  while (last <= document.LineCount() && document.Line(last) != blank) ++last;
  last = std::min(last - 1, document.LineCount());

  for (int q = first; q <= last; ++q) {
    const std::string line = document.Line(q);
    if (IsBlankFrom(line, width)) continue;
    int r = 0;
    for (int c = width; c >= std::max(1, width - 30); --c) {
      if (line[c - 1] == ' ') {
        r = c;
        break;
      }
    }
    // A word longer than the room left (a URL) moves down whole, from its
    // blank further left (not one inside a link's text), rather than be
    // pushed past column 90 and lost; a word longer than a whole line is
    // broken at the line's end, or before the link standing there, and the
    // part after the break takes a line of its own.
    bool broken = false;
    for (int c = std::max(1, width - 30) - 1; r == 0 && c >= 2; --c) {
      const int k = document.LinkAtColumn(q, c);
      if (line[c - 1] == ' ' && (k == 0 || document.LinkAt(k).column >= c)) r = c;
    }
    if (r == 0) {
      r = width - 1;
      if (const int k = document.LinkAtColumn(q, r + 1); k > 0)
        r = document.LinkAt(k).column - 1;
      if (r < 1) continue;
      broken = true;
    }
    const std::string moved = host::RTrim(host::Mid(line, r + 1));
    const int shift = static_cast<int>(moved.size()) + 1;
    bool ownLine = q == last || broken;
    if (!ownLine) {
      const long kept = static_cast<long>(host::RTrim(document.Line(q + 1)).size());
      ownLine = kept + shift > kLineWidth;
    }
    if (ownLine && !document.CanGrow()) continue;

    const bool cursorOnNext = view.cursorLine == q + 1;
    // The words after column r, with their links, go to a line of their own
    // after q, which the next line then joins after a blank.
    document.SplitLine(q, r + 1);
    if (ownLine) {
      if (q == last) {
        if (view.cursorLine > q + 1) ++view.cursorLine;
      } else {
        if (view.cursorLine > q) ++view.cursorLine;
        ++last;
      }
    } else {
      document.JoinLines(q + 1, shift + 1);
    }

    const bool cursorFollows =
        (view.cursorLine == q && view.cursorCol > r) || (cursorOnNext && (q == last || !ownLine));
    if (cursorFollows) {
      view.cursorCol += width - r;
      if (view.cursorCol > width) {
        ++view.cursorLine;
        view.cursorCol -= width;
      }
    }
  }
  KeepCursorInView(document, view);
}

NotepadEdit PasteLines(Document& document, View& view, const std::vector<std::string>& lines) {
  // Each line of a longer clipboard takes a line of its own: one that does
  // not fit is refused whole rather than pasted in part.
  if (!document.CanGrow() ||
      (lines.size() > 1 && !document.CanGrow(static_cast<int>(lines.size()))))
    return NotepadEdit::kFull;
  NotepadEdit result = NotepadEdit::kDone;
  const int line = view.cursorLine;
  const int col = view.cursorCol;
  if (lines.size() == 1) {
    const std::string& t = lines[0];
    const long m = static_cast<long>(host::RTrim(document.Line(line)).size());
    const long length = static_cast<long>(t.size());
    // Split at the cursor only when the text then fits after it; a text cut
    // at column 90 would lose what the user pasted.  A cursor so far right
    // of the text that the pasted text would be cut there gives it a line of
    // its own as well.
    const bool ownLine =
        (length + m > kLineWidth && col + m - 1 > kLineWidth) || col - 1 + length > kLineWidth;
    if (ownLine) {
      result = SplitAt(document, view, 1);
      if (result == NotepadEdit::kDone) document.SetLine(line, t);
    } else if (length + m > kLineWidth) {
      result = SplitAtCursor(document, view);
      if (result == NotepadEdit::kDone) document.ReplaceText(line, col, 0, t);
    } else {
      document.ReplaceText(line, col, 0, t);
    }
  } else {
    for (const std::string& t : lines) {
      SplitAt(document, view, 1);
      document.SetLine(view.cursorLine, t);
      ++view.cursorLine;
    }
  }
  view.cursorLine = line;
  view.cursorCol = col;
  Rewrap(document, view);
  return result;
}

bool AppendLines(Document& document, const std::vector<std::string>& lines) {
  if (!document.CanGrow(static_cast<int>(lines.size()))) return false;
  for (const std::string& line : lines) document.AppendLine(line);
  return true;
}


NotepadEdit InsertText(Document& document, View& view, const std::vector<std::string>& lines) {
  if (lines.empty()) return NotepadEdit::kDone;
  const int k = LinkAtCursor(document, view);
  if (k > 0 && view.cursorCol != document.LinkAt(k).column) return NotepadEdit::kInsideLink;
  std::vector<std::string> pieces;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int room = view.textWidth - (i == 0 ? view.cursorCol : 1);
    for (std::string& piece : PiecesOf(lines[i], room, view.textWidth))
      pieces.push_back(std::move(piece));
  }
  // Every piece after the first takes a line, and so does the rest of the
  // cursor line until it joins the last piece.
  if (!document.CanGrow(static_cast<int>(pieces.size()))) return NotepadEdit::kFull;

  const int first = view.cursorLine;
  document.SplitLine(first, view.cursorCol);
  document.ReplaceText(first, view.cursorCol, 0, pieces[0]);
  const std::vector<std::string> below(pieces.begin() + 1, pieces.end());
  document.InsertLines(first + 1, below);
  const int n = first + static_cast<int>(below.size());
  const int col = below.empty() ? view.cursorCol + static_cast<int>(pieces[0].size())
                                : static_cast<int>(below.back().size()) + 1;
  // The rest of the old line after the pasted text: on the same line when
  // it fits there, else on a line of its own.
  if (col - 1 + TextLength(document, n + 1) <= kLineWidth) document.JoinLines(n, col);
  view.cursorLine = n;
  view.cursorCol = std::min(col, view.textWidth);
  Rewrap(document, view);
  KeepCursorInView(document, view);
  return NotepadEdit::kDone;
}

bool JoinWithLineAbove(Document& document, View& view) {
  const int n = view.cursorLine;
  if (n <= 1 || n > document.LineCount()) return false;
  const int above = n - 1;
  const int m = TextLength(document, above);
  const int length = TextLength(document, n);
  if (m + length > kLineWidth) {
    // Only the words that fit go up: the line is broken at its last blank
    // within the room (not one inside a link), and the rest stays.
    const std::string& line = document.Line(n);
    int c = kLineWidth - m + 1;
    while (c > 1 && (line[static_cast<size_t>(c - 1)] != ' ' ||
                     (document.LinkAtColumn(n, c) > 0 &&
                      document.LinkAt(document.LinkAtColumn(n, c)).column < c)))
      --c;
    if (c <= 1 || !document.CanGrow()) return false;
    document.SplitLine(n, c);
    while (document.Line(n + 1)[0] == ' ' && TextLength(document, n + 1) > 0)
      document.DeleteSpan(n + 1, 1, 1);
  }
  const int joinAt = m == 0 ? 1 : m + 1;
  document.JoinLines(above, joinAt);
  view.cursorLine = above;
  view.cursorCol = joinAt;
  Rewrap(document, view);
  return true;
}

namespace {

bool IsWordCharacter(const Document& document, int line, int column) {
  return column >= 1 && column <= kLineWidth &&
         document.Line(line)[static_cast<size_t>(column - 1)] != ' ';
}

}  // namespace

void CursorToNextWord(const Document& document, View& view) {
  int line = view.cursorLine, col = view.cursorCol;
  const int width = view.textWidth;
  // Past the word the cursor is in, then past the blanks and line ends.
  while (col <= width && IsWordCharacter(document, line, col)) ++col;
  for (;;) {
    while (col <= width && !IsWordCharacter(document, line, col)) ++col;
    if (col <= width) break;
    if (line >= document.LineCount()) {
      col = std::min(width, TextLength(document, line) + 1);
      break;
    }
    ++line;
    col = 1;
  }
  view.cursorLine = line;
  view.cursorCol = std::max(1, col);
  KeepCursorInView(document, view);
}

void CursorToPreviousWord(const Document& document, View& view) {
  int line = view.cursorLine, col = std::min(view.cursorCol, view.textWidth);
  // Back over the blanks (and line ends) before the cursor, then to the
  // start of the word there.
  --col;
  for (;;) {
    while (col >= 1 && !IsWordCharacter(document, line, col)) --col;
    if (col >= 1) break;
    if (line <= 1) {
      col = 1;
      break;
    }
    --line;
    col = std::min(view.textWidth, kLineWidth);
  }
  while (col > 1 && IsWordCharacter(document, line, col - 1)) --col;
  view.cursorLine = line;
  view.cursorCol = std::max(1, col);
  KeepCursorInView(document, view);
}

}  // namespace zdt
