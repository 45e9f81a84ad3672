// Deleting in the document buffer: the cursor line (Ctrl+Y in the notepad,
// the bookmarks and the history), the selection or the character at the
// cursor (Del, Cut), and pulling text up from the next line when a deletion
// leaves the rest of a line blank.
//
// The document's own operations keep its rules (document.h): links follow
// their text, the links of deleted text leave, line colours stay with the
// line numbers.
#pragma once

#include <functional>

#include "reader/core/document.h"
#include "reader/core/view.h"
#include "reader/toolkit/text_window.h"

namespace zdt {

// Removes the cursor line: later lines move up; a document of one line has
// that line cleared instead.  The repaint is owed (RepaintWhenIdle),
// KeepCursorInView.
void DeleteCursorLine(Document& document, View& view, TextWindow& window);

// Offers the link with a mark at (CursorLine, column) for deletion and, when
// the user agrees, removes it (Document::RemoveLinkMarks); true then, false
// when the link stays or there is none.  The views' question is ConfirmDeleteLink.
using ConfirmLinkDeletion = std::function<bool(int column)>;

// Without a selection: the character at the cursor (a link mark offers the
// link for deletion instead).  A selection inside one line: its columns,
// each link with a mark inside it offered for deletion first.  A selection
// over several lines: those lines, with DeleteCursorLine from the last to
// the first.  Then KeepCursorInView, EndSelection, the repaint owed.  Returns
// the number of links pulled up from the next line (JoinNextLine), for each
// of which the caller rings the bell.
int DeleteAtCursor(Document& document, View& view, TextWindow& window,
                   const ConfirmLinkDeletion& confirm);

// Pulls the words of the next line that fit after the cursor up to the
// cursor line, never cutting a link; a next line left blank is removed
// (unless it is the last line).  Nothing on the last line or at column
// TextWidth and beyond.  Returns the number of links pulled up.
int JoinNextLine(Document& document, View& view);

}  // namespace zdt
