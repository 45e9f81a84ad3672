// The list documents of the View menu (history, bookmarks, search results,
// notepad, keyword index) and the confirmation asked before a link is
// deleted from editable text.
//
// Every list is a file in the module format shown by the ordinary loader;
// the view pushes the place it was opened from, so Esc returns there, and
// gives the document the view's own title.  A missing history, bookmark or
// notepad file gives a blank page, which is always the notepad: what is
// typed there is saved to the notepad file when the page is left.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Opens the list file under the title ("Research History", "Bookmarks",
// "Search Results", "Notepad", "Keyword Index").  Missing search results
// and a missing keyword index are reported and change nothing.
void ShowListView(ReaderState& state, const std::string& file, const std::string& title);

// Asks "Delete link?" for the link at (CursorLine, column).  On OK the
// link's two marks leave the cursor line (its text stays) and the link
// record matches nothing any more; true then.  False on CANCEL or when no
// link is there.
bool ConfirmDeleteLink(ReaderState& state, int column);

// Del and Cut: DeleteAtCursor with each link in the way offered for
// deletion (ConfirmDeleteLink) and the bell rung for each link pulled up.
void DeleteAtCursorAsking(ReaderState& state);

}  // namespace zdt
