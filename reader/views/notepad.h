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
// 255), Backspace (8) and Enter (13) in the notepad.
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

// The reader's idle repaint: the rewrap of the notepad, then the window.
void IdleRepaint(ReaderState& state);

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
