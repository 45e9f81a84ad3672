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
#include "reader/core/notepad_editing.h"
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
  PutAt(ui, state.view.textTop + n - state.view.topLine, state.view.textLeft + col - 1, c,
        document.Colour(n), kTextBack);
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

// The clipboard's lines; no more than the buffer can take are read.
bool ReadClipboard(ReaderState& state, std::vector<std::string>& lines) {
  FlagErrorTrap(state.ui, [&] {
    host::TextInput in(state.files.clipboardFile,
                       AccessFor(state.files, state.files.clipboardFile));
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
  if (state.view.cursorLine < 1 || state.view.cursorLine > state.document.LineCount() ||
      state.view.cursorCol < 1 || state.view.cursorCol > kLineWidth)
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
  switch (SplitAtCursor(state.document, state.view)) {
    case NotepadEdit::kDone:
      return true;
    case NotepadEdit::kInsideLink:
      MessageBoxHelp(state.ui, "Link cannot be split", 201);
      return false;
    case NotepadEdit::kFull:
      break;
  }
  return false;
}

void ReflowNotepad(ReaderState& state) {
  if (InNotepad(state)) Rewrap(state.document, state.view);
}

void PasteClipboard(ReaderState& state) {
  if (!state.document.CanGrow()) {
    MessageBoxHelp(state.ui, "Notepad full", 5);
    return;
  }
  if (!CanReadFile(state.files, state.files.clipboardFile)) return;
  std::vector<std::string> lines;
  if (!ReadClipboard(state, lines)) return;
  switch (PasteLines(state.document, state.view, lines)) {
    case NotepadEdit::kFull:
      MessageBoxHelp(state.ui, "Notepad full", 5);
      return;
    case NotepadEdit::kInsideLink:
      MessageBoxHelp(state.ui, "Link cannot be split", 201);
      break;
    case NotepadEdit::kDone:
      break;
  }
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
  if (ReplaceWithSelection(state, state.files.clipboardFile) == 0) {
    ExportClipboard(state);
    return true;
  }
  MessageBoxHelp(state.ui, "Error writing clipboard (" + state.files.clipboardFile + ")", 9);
  return false;
}

// Append to notepad in the notepad itself: the lines go to the end of the
// buffer, which is written to the file when the notepad is left (an append
// to the file would be overwritten then).
void AppendToNotepadBuffer(ReaderState& state) {
  const std::vector<std::string> lines = SelectedLines(state.document, state.view);
  if (lines.empty()) return;
  if (!AppendLines(state.document, lines)) {
    MessageBoxHelp(state.ui, "Notepad full", 5);
    return;
  }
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
