#include "reader/views/notepad.h"

#include <algorithm>
#include <vector>

#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "reader/core/clipboard.h"
#include "reader/core/document_cursor.h"
#include "reader/core/list_editing.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/screen.h"
#include "reader/views/list_views.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

bool IsBlankFrom(const std::string& line, int column) {
  return line.find_first_not_of(' ', static_cast<size_t>(column - 1)) == std::string::npos;
}

// A blank line after the last one.
void AddLineAtEnd(ReaderState& state) {
  if (state.document.CanGrow()) state.document.AppendLine("");
}

void TypeCharacter(ReaderState& state, char c) {
  UiContext& ui = state.ui;
  Document& document = state.document;
  const int n = state.view.cursorLine;
  const int col = state.view.cursorCol;
  // Inserted, the line's 90th character is lost.
  document.ReplaceText(n, col, ui.insertMode == 1 ? 0 : 1, std::string(1, c));
  PutAt(ui, state.view.textTop + n - state.view.topLine, state.view.textLeft + col - 1, c, document.Colour(n),
        kTextBack);
  if (state.view.cursorCol < state.view.textWidth) {
    ++state.view.cursorCol;
  } else {
    // The word that ran over the edge goes down with the next rewrap.
    state.view.cursorCol = 1;
    if (state.view.cursorLine == document.LineCount()) AddLineAtEnd(state);
    CursorDown(state, 1);
  }
}

void TypeBackspace(ReaderState& state) {
  if (state.view.cursorCol > 1) {
    --state.view.cursorCol;
  } else if (state.view.cursorLine > 1) {
    --state.view.cursorLine;
    state.view.cursorCol = state.view.textWidth;
    KeepCursorInView(state.document, state.view);
  }
  const int col = state.view.cursorCol;
  if (state.ui.insertMode == 1)
    state.document.DeleteSpan(state.view.cursorLine, col, col);
  else
    state.document.ReplaceText(state.view.cursorLine, col, 1, " ");
}

// False when the buffer is full: then only the message is shown.
bool TypeEnter(ReaderState& state) {
  if (!state.document.CanGrow()) {
    MessageBoxHelp(state.ui, "Editor is full", 5);
    return false;
  }
  if (state.ui.insertMode == 1)
    SplitLineAtCursor(state);
  else if (state.view.cursorLine == state.document.LineCount())
    AddLineAtEnd(state);
  state.view.cursorCol = 1;
  CursorDown(state, 1);
  KeepCursorInView(state.document, state.view);
  ScrollTextWindow(state, 0);
  return true;
}

// t at the cursor of the cursor line, which is cut at 90 characters; the
// links right of the cursor move with the text.
void InsertAtCursor(ReaderState& state, const std::string& t) {
  state.document.ReplaceText(state.view.cursorLine, state.view.cursorCol, 0, t);
}

// The clipboard's lines; no more than the buffer can take are read.
bool ReadClipboard(ReaderState& state, std::vector<std::string>& lines) {
  FlagErrorTrap(state.ui, [&] {
    host::TextInput in(state.files.clipboardFile, AccessFor(state.files, state.files.clipboardFile));
    std::string line;
    while (static_cast<int>(lines.size()) <= kMaxDocumentLines && in.ReadLine(line))
      lines.push_back(line);
    in.Close();
  });
  return state.ui.errorFlag == 0;
}

}  // namespace

bool InNotepad(const ReaderState& state) {
  return !state.files.notepadFile.empty() && state.currentFile == state.files.notepadFile;
}

void TypeKey(ReaderState& state, int code) {
  // A cursor outside the buffer (never left there by the viewer) would edit
  // outside a line.
  if (state.view.cursorLine < 1 || state.view.cursorLine > state.document.LineCount() || state.view.cursorCol < 1 ||
      state.view.cursorCol > kLineWidth)
    KeepCursorInView(state.document, state.view);
  state.view.selectionActive = false;
  UpdateCursor(state);
  if (code == key::kEnter) {
    if (!TypeEnter(state)) return;
  } else if (code == key::kBackspace) {
    TypeBackspace(state);
  } else if (key::IsTyped(code)) {
    const int typedLine = state.view.cursorLine;
    TypeCharacter(state, static_cast<char>(code));
    // A line that reaches the last visible column is rewrapped at once,
    // not only when the keyboard is idle: keys typed ahead or pasted by the
    // terminal would otherwise push characters past column 90 and type into
    // the wrong place of the word crossing the edge.
    if (!IsBlankFrom(state.document.Line(typedLine), state.view.textWidth)) ReflowNotepad(state);
  } else {
    return;
  }
  state.ui.redrawPending = 1;
  UpdateCursor(state);
}

bool SplitLineAtCursor(ReaderState& state) {
  const int k = LinkAtCursor(state.document, state.view);
  if (k > 0 && state.view.cursorCol != state.document.LinkAt(k).column) {
    MessageBoxHelp(state.ui, "Link cannot be split", 201);
    return false;
  }
  if (!state.document.CanGrow()) return false;
  state.document.SplitLine(state.view.cursorLine, state.view.cursorCol);
  return true;
}

void ReflowNotepad(ReaderState& state) {
  if (!InNotepad(state)) return;
  Document& document = state.document;
  const int width = state.view.textWidth;
  const std::string blank = host::Space(kLineWidth);
  const int first = std::max(1, state.view.cursorLine - 1);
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
    // The words going down start the next line; when the next line cannot
    // take them without losing its own text at column 90, they get a line
    // of their own, as they do after the paragraph's last line.
    bool ownLine = q == last;
    if (!ownLine) {
      const long kept = static_cast<long>(host::RTrim(document.Line(q + 1)).size());
      ownLine = kept + shift > kLineWidth;
    }
    if (ownLine && !document.CanGrow()) continue;

    const bool cursorOnNext = state.view.cursorLine == q + 1;
    // The words after column r, with their links, go to a line of their own
    // after q, which the next line then joins after a blank.
    document.SplitLine(q, r + 1);
    if (ownLine) {
      if (q == last) {
        if (state.view.cursorLine > q + 1) ++state.view.cursorLine;
      } else {
        if (state.view.cursorLine > q) ++state.view.cursorLine;
        ++last;
      }
    } else {
      document.JoinLines(q + 1, shift + 1);
    }

    const bool cursorFollows =
        (state.view.cursorLine == q && state.view.cursorCol > r) || (cursorOnNext && (q == last || !ownLine));
    if (cursorFollows) {
      state.view.cursorCol += width - r;
      if (state.view.cursorCol > width) {
        ++state.view.cursorLine;
        state.view.cursorCol -= width;
      }
    }
  }
  KeepCursorInView(state.document, state.view);
}

void PasteClipboard(ReaderState& state) {
  if (!state.document.CanGrow()) {
    MessageBoxHelp(state.ui, "Notepad full", 5);
    return;
  }
  if (!CanReadFile(state.files, state.files.clipboardFile)) return;
  std::vector<std::string> lines;
  if (!ReadClipboard(state, lines)) return;
  // Each line of a longer clipboard takes a line of its own: one that does
  // not fit is refused whole rather than pasted in part.
  if (lines.size() > 1 && !state.document.CanGrow(static_cast<int>(lines.size()))) {
    MessageBoxHelp(state.ui, "Notepad full", 5);
    return;
  }

  const int line = state.view.cursorLine;
  const int col = state.view.cursorCol;
  if (lines.size() == 1) {
    const std::string& t = lines[0];
    const long m = static_cast<long>(host::RTrim(state.document.Line(line)).size());
    const long length = static_cast<long>(t.size());
    if (length + m > kLineWidth) {
      // Split at the cursor only when the text then fits after it; a text
      // cut at column 90 would lose what the user pasted.
      if (col + m - 1 > kLineWidth || col - 1 + length > kLineWidth) {
        state.view.cursorCol = 1;
        if (SplitLineAtCursor(state)) state.document.SetLine(line, t);
      } else if (SplitLineAtCursor(state)) {
        InsertAtCursor(state, t);
      }
    } else if (col - 1 + length > kLineWidth) {
      // The cursor stands so far right of the text that the pasted text
      // would be cut at column 90: it gets a line of its own instead.
      state.view.cursorCol = 1;
      if (SplitLineAtCursor(state)) state.document.SetLine(line, t);
    } else {
      InsertAtCursor(state, t);
    }
  } else {
    for (const std::string& t : lines) {
      state.view.cursorCol = 1;
      SplitLineAtCursor(state);
      state.document.SetLine(state.view.cursorLine, t);
      ++state.view.cursorLine;
    }
  }
  state.view.cursorLine = line;
  state.view.cursorCol = col;
  ReflowNotepad(state);
  ScrollTextWindow(state, 0);
}

void IdleRepaint(ReaderState& state) {
  ReflowNotepad(state);
  ScrollTextWindow(state, 0);
}

namespace {

// The selection replaces the clipboard; false (and the message) when it
// could not be written: the old clipboard then stays as it was.  Without a
// selection the clipboard is emptied.
bool FillClipboard(ReaderState& state) {
  if (!state.view.selectionActive) {
    common::DeleteFile(state.files.clipboardFile);
    return true;
  }
  if (ReplaceWithSelection(state, state.files.clipboardFile) == 0) return true;
  MessageBoxHelp(state.ui, "Error writing clipboard (" + state.files.clipboardFile + ")", 9);
  return false;
}

// Append to notepad in the notepad itself: the lines go to the end of the
// buffer, which is written to the file when the notepad is left (an append
// to the file would be overwritten then).
void AppendToNotepadBuffer(ReaderState& state) {
  const std::vector<std::string> lines = SelectedLines(state);
  if (lines.empty()) return;
  if (!state.document.CanGrow(static_cast<int>(lines.size()))) {
    MessageBoxHelp(state.ui, "Notepad full", 5);
    return;
  }
  for (const std::string& line : lines) state.document.AppendLine(line);
  state.view.selectionActive = false;
}

}  // namespace

void CopySelection(ReaderState& state) {
  state.view.selectionActive = !FillClipboard(state);
  ScrollTextWindow(state, 0);
}

void CutSelection(ReaderState& state) {
  if (!FillClipboard(state)) return;
  DeleteAtCursorAsking(state);
  state.view.selectionActive = false;
  ScrollTextWindow(state, 0);
}

void AppendSelectionToNotepad(ReaderState& state) {
  if (InNotepad(state)) {
    AppendToNotepadBuffer(state);
  } else if (AppendSelection(state, state.files.notepadFile) != 0) {
    MessageBoxHelp(state.ui, "Error writing notepad (" + state.files.notepadFile + ")", 9);
  } else {
    state.view.selectionActive = false;
  }
  ScrollTextWindow(state, 0);
}

}  // namespace zdt
