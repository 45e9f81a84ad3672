// The notepad's edits of the document, apart from the screen: breaking a
// line, rewrapping a paragraph, pasting and appending lines, joining a line
// to the one above, moving by words.  The views
// (reader/views/notepad.h) run them for the keys and show what they report.
//
// Rewrap rule: no text may stand in the last visible column (TextWidth) or
// beyond it.  Each line of the paragraph at the cursor (from the line above
// it to the line before the next blank line) that breaks the rule is cut at
// its last blank between TextWidth and TextWidth - 30, else at its last
// blank further left that is not inside a link's text (a word longer than
// the room left moves down whole); the words after the blank, with their
// links, start the next line, or a line of their own when the next line
// could not take them without losing text at column 90, or when the line was
// the paragraph's last.  A line without such a blank (a word longer than a
// whole line, a long URL) is broken before the last visible column, or
// before the link standing there, and the rest takes a line of its own:
// nothing is ever pushed past column 90.  A cursor in the moved words moves
// with them.
#pragma once

#include <string>
#include <vector>

#include "reader/core/document.h"
#include "reader/core/view.h"

namespace zdt {

enum class NotepadEdit {
  kDone,
  kInsideLink,  // the cursor is inside a link's text: a link is never split
  kFull,        // the document cannot grow (the memory guard)
};

// Breaks the cursor line at the cursor: the text from the cursor on, with
// its links, starts a new next line.  Nothing changes unless kDone.
NotepadEdit SplitAtCursor(Document& document, const View& view);

// Rewraps the paragraph at the cursor (see above); the cursor is kept in
// the document and the window.
void Rewrap(Document& document, View& view);

// The clipboard's lines pasted at the cursor: one line into the cursor line
// (on a line of its own when the cursor line cannot take it whole), several
// lines before the cursor line.  The cursor keeps its line and column, and
// the paragraph is rewrapped.  kFull: nothing is pasted, rather than the
// lines that fit; kInsideLink: one line was to go inside a link's text.
NotepadEdit PasteLines(Document& document, View& view, const std::vector<std::string>& lines);

// The lines after the last one, each cut at the line width; false (and
// nothing added) when the document cannot take them all.
bool AppendLines(Document& document, const std::vector<std::string>& lines);

// A terminal's paste: the text goes in at the cursor as typed text would,
// its first line into the cursor line, each further line on a line of its
// own, the rest of the cursor line after the last one; then every line it
// touched is rewrapped and the cursor stands after the pasted text.  All of
// it or nothing: kFull (nothing changed) when the document cannot take its
// lines, kInsideLink (nothing changed) when the cursor is inside a link's
// text.  A line longer than the line width is kept whole, on several lines.
NotepadEdit InsertText(Document& document, View& view, const std::vector<std::string>& lines);

// Backspace at column 1: the cursor line joins the line above, after its
// text, and the paragraph is rewrapped, the cursor staying where the two
// met.  When the line above cannot take the whole line, the words that fit
// go up (never part of a word or of a link).  False when nothing could move
// (line 1, or no word fits).
bool JoinWithLineAbove(Document& document, View& view);

// Ctrl+Right and Ctrl+Left: the cursor to the start of the next word, or
// of the word it is in (the previous one when it stands at a word's
// start), across line ends.
void CursorToNextWord(const Document& document, View& view);
void CursorToPreviousWord(const Document& document, View& view);

}  // namespace zdt
