// The notepad's edits of the document, apart from the screen: breaking a
// line, rewrapping a paragraph, pasting and appending lines.  The views
// (reader/views/notepad.h) run them for the keys and show what they report.
//
// Rewrap rule: no text may stand in the last visible column (TextWidth) or
// beyond it.  Each line of the paragraph at the cursor (from the line above
// it to the line before the next blank line) that breaks the rule is cut at
// its last blank between TextWidth and TextWidth - 30; the words after the
// blank, with their links, start the next line, or a line of their own when
// the next line could not take them without losing text at column 90, or
// when the line was the paragraph's last.  A cursor in the moved words
// moves with them.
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

}  // namespace zdt
