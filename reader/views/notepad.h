// The notepad: the one document the user edits, kept in {ZDT}NOT.TMP.
//
// The notepad is edited in place in the document buffer with a small
// word-wrapping editor.  Typing and deleting change the buffer at once and
// leave the repaint (and the rewrap of the paragraph at the cursor) to the
// moment the keyboard is idle: they set RedrawPending, and the reader's idle
// repaint calls ReflowNotepad before it repaints.  A typed character that
// makes its line reach the last visible column is the exception: that
// paragraph is rewrapped at once, also while more keys are waiting, so that
// no character of a burst is lost and no word is split.
//
// Every edit goes through the document's operations, which keep the links
// on their start marks; line colours stay with the line numbers.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// The notepad is the document shown.
bool InNotepad(const ReaderState& state);

// Typed characters (every code page 437 character from the blank on, 32 ...
// 255), Backspace (8), Tab (9) and Enter (13) in the notepad.  Tab types
// blanks up to the next multiple of 8; Backspace at column 1 joins the line
// to the one above (JoinWithLineAbove).  Enter with a full document says
// "Editor is full" (topic 5), and the keys waiting (the rest of a paste the
// terminal typed) are dropped, not typed into the lines there.
void TypeKey(ReaderState& state, int code);

// Breaks the cursor line at the cursor; the text from the cursor on starts
// the next line.  Refuses with "Link cannot be split" (topic 201) inside a
// link's text, and does nothing with a full buffer.  Returns true when the
// line was split.
bool SplitLineAtCursor(ReaderState& state);

// Rewraps the paragraph at the cursor so that no text stands in the last
// visible column or beyond it; nothing unless the notepad is shown.
void ReflowNotepad(ReaderState& state);

// Shift+Ins: inserts the clipboard file at the cursor.
void PasteClipboard(ReaderState& state);

// A terminal's bracketed paste (after key::kPasteStart): its text is read
// up to key::kPasteEnd and goes into the notepad whole at the cursor
// (InsertText), or not at all ("Notepad full", topic 5, or "Link cannot be
// split", topic 201); outside the notepad it is dropped.  None of it is
// ever taken for commands.
void PasteTerminalText(ReaderState& state);

// The reader's idle repaint: the rewrap of the notepad, then the window,
// then the notes written to their file when they changed (KeepNotesOnDisk).
void IdleRepaint(ReaderState& state);
// The notepad shown is written to its file, without a word on the screen,
// when it changed since it was last written; so a run that ends by a
// signal, or by kill -9, leaves its notes for the next run to continue.
void KeepNotesOnDisk(ReaderState& state);

// Undo and redo (Ctrl+U, Ctrl+R, Edit > Undo, Edit > Redo).  The dispatcher
// calls BeforeNotepadCommand before every command and AfterNotepadCommand
// (with the document's revision from before) after it: each edit of the
// notepad becomes a step (UndoHistory), a run of typing one step per line;
// the steps are forgotten when the notepad is left.  An edit also makes the
// notes unsaved (notesSavedElsewhere) and owes the repaint.
void BeforeNotepadCommand(ReaderState& state, int code);
void AfterNotepadCommand(ReaderState& state, unsigned long revisionBefore);
// The last step undone (redo: the last undone step done again); a beep
// when there is none.
void UndoNotepadEdit(ReaderState& state, bool redo);

// The clipboard commands of the dispatcher.  Copy (Ctrl+C) and Append to
// notepad: the selection ends when the text was written, and the window is
// repainted.
void CopySelection(ReaderState& state);
// Cut (Ctrl+T) in the notepad: the selection to the clipboard, then
// deleted (DeleteAtCursor); nothing is deleted when it could not be
// written.  Copy and Cut replace the clipboard only when the whole selection
// is written; otherwise the old clipboard stays and "Error writing
// clipboard (" name ")" (topic 9) says so.
void CutSelection(ReaderState& state);
// Append to notepad: to the notepad file, or, while the notepad is shown, to
// the end of its buffer ("Notepad full", topic 5, when it cannot take the
// lines).  A file that cannot be written is reported and the selection
// stays.
void AppendSelectionToNotepad(ReaderState& state);

}  // namespace zdt
