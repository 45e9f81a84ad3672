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
#include "reader/core/saving.h"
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
  // A character inserted into a line that reaches column 90 would push its
  // last one out: the paragraph is rewrapped first.
  if (ui.insertMode == 1 && document.Line(state.view.cursorLine)[kLineWidth - 1] != ' ')
    Rewrap(document, state.view);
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
    // A blank typed into the last visible column parts what is typed next
    // from the words the next line begins with: it stands in front of them,
    // or the two words would merge.
    const std::string next = document.Line(state.view.cursorLine);
    if (c == ' ' && ui.insertMode == 1 && state.view.cursorLine == n + 1 && next[0] != ' ' &&
        next[kLineWidth - 1] == ' ')
      document.ReplaceText(n + 1, 1, 0, " ");
  }
}

// Tab: blanks up to the next multiple of 8 (columns 9, 17, ...), or to the
// end of the line.
void TypeTab(ReaderState& state) {
  const int line = state.view.cursorLine;
  const int stop = ((state.view.cursorCol - 1) / 8 + 1) * 8 + 1;
  while (state.view.cursorLine == line && state.view.cursorCol < stop) TypeCharacter(state, ' ');
}

void TypeBackspace(ReaderState& state) {
  if (state.view.cursorCol == 1) {
    // At column 1 the line joins the one above; when no word of it fits
    // there, the cursor goes to the end of the line above.
    if (state.view.cursorLine > 1 && !JoinWithLineAbove(state.document, state.view)) {
      --state.view.cursorLine;
      CursorToLineEnd(state.document, state.view);
    }
    KeepCursorInView(state.document, state.view);
    return;
  }
  --state.view.cursorCol;
  const int col = state.view.cursorCol;
  if (state.ui.insertMode == 1)
    state.document.DeleteSpan(state.view.cursorLine, col, col);
  else
    state.document.ReplaceText(state.view.cursorLine, col, 1, " ");
}

// False when the buffer is full: then only the message is shown.
bool TypeEnter(ReaderState& state) {
  if (!state.document.CanGrow()) {
    // The rest of a burst (a paste the terminal typed) is not typed into
    // the lines that are there.
    while (KeyWaiting(state.ui)) InKey(state.ui);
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
  } else if (code == key::kTab) {
    TypeTab(state);
    ReflowNotepad(state);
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
  KeepNotesOnDisk(state);
}

void KeepNotesOnDisk(ReaderState& state) {
  if (!InNotepad(state) || state.document.Revision() == state.notepadWrittenRevision) return;
  // A failure is told when the notepad is left; until then the next idle
  // moment tries again.
  if (WritePlainText(state, state.files.notepadFile) == 0)
    state.notepadWrittenRevision = state.document.Revision();
}

namespace {

// The text of a terminal's paste, read up to its end mark: lines broken at
// CR, LF or CR LF, a Tab as blanks to the next multiple of 8.  false when it
// holds more lines or bytes than the notepad could ever take (the rest is
// read all the same, so that none of it is taken for keys).
bool ReadPastedText(ReaderState& state, std::vector<std::string>& lines) {
  constexpr size_t kMaxPasteBytes = 64u << 20;
  lines.assign(1, "");
  size_t bytes = 0;
  bool fits = true, afterCr = false;
  for (;;) {
    const int code = ReadKey(state.ui, 0, 0);
    if (code == key::kPasteEnd) break;
    const bool cr = code == key::kEnter;
    if (cr || code == 10) {
      if (!(code == 10 && afterCr)) {
        if (lines.size() < static_cast<size_t>(kMaxDocumentLines))
          lines.emplace_back();
        else
          fits = false;
      }
    } else if (fits && code == key::kTab) {
      lines.back().append(8 - lines.back().size() % 8, ' ');
    } else if (fits && key::IsTyped(code)) {
      lines.back() += static_cast<char>(code);
    }
    afterCr = cr;
    if (fits && ++bytes > kMaxPasteBytes) fits = false;
  }
  return fits;
}

}  // namespace

void PasteTerminalText(ReaderState& state) {
  std::vector<std::string> lines;
  const bool fits = ReadPastedText(state, lines);
  // Outside the notepad a paste is no command: it is read and dropped.
  if (!InNotepad(state)) return;
  state.view.selectionActive = false;
  switch (fits ? InsertText(state.document, state.view, lines) : NotepadEdit::kFull) {
    case NotepadEdit::kFull:
      MessageBoxHelp(state.ui, "Notepad full", 5);
      return;
    case NotepadEdit::kInsideLink:
      MessageBoxHelp(state.ui, "Link cannot be split", 201);
      return;
    case NotepadEdit::kDone:
      break;
  }
  ScrollTextWindow(state, 0);
}

namespace {

// The codes that change the notepad when it is shown.
bool IsNotepadEdit(int code) {
  switch (code) {
    case key::kBackspace:
    case key::kEnter:
    case key::kTab:
    case key::kCtrlY:
    case key::kDel:
    case key::kCtrlT:
    case key::kShiftIns:
    case key::kPasteStart:
    case code::kAppendToNotepad:
      return true;
    default:
      return key::IsTyped(code);
  }
}

}  // namespace

void BeforeNotepadCommand(ReaderState& state, int code) {
  if (!InNotepad(state)) return;
  if (!state.undoIsNotepads) {
    state.notepadUndo.Clear();
    state.undoIsNotepads = true;
  }
  if (IsNotepadEdit(code))
    state.notepadUndo.BeforeEdit(state.document, state.view,
                                 code != key::kEnter && (key::IsTyped(code) || code == key::kBackspace || code == key::kTab));
  else if (code != key::kCtrlU && code != key::kCtrlR)
    state.notepadUndo.EndTypingRun();
}

void AfterNotepadCommand(ReaderState& state, unsigned long revisionBefore) {
  if (!InNotepad(state)) {
    // Another document replaced the notepad: its steps are of no use.
    if (state.undoIsNotepads) state.notepadUndo.Clear();
    state.undoIsNotepads = false;
    return;
  }
  if (!state.undoIsNotepads) {
    // Just opened: the document is what its file holds.
    state.notepadUndo.Clear();
    state.undoIsNotepads = true;
    state.notepadWrittenRevision = state.document.Revision();
    return;
  }
  state.notepadUndo.AfterEdit(state.document);
  if (state.document.Revision() != revisionBefore) {
    state.notesSavedElsewhere = false;
    state.ui.redrawPending = 1;
  }
}

void UndoNotepadEdit(ReaderState& state, bool redo) {
  if (!InNotepad(state)) return;
  UndoHistory& history = state.notepadUndo;
  if (!(redo ? history.Redo(state.document, state.view) : history.Undo(state.document, state.view))) {
    Beep(state.ui);
    return;
  }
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
