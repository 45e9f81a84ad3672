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
    if (r == 0) continue;
    const std::string moved = host::RTrim(host::Mid(line, r + 1));
    const int shift = static_cast<int>(moved.size()) + 1;
    bool ownLine = q == last;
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

}  // namespace zdt
