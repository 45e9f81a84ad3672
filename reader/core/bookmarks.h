// The bookmarks, and writing an edited list back with its links.
//
// Bookmark file: {ZDT}BKM.TMP in the temporary directory, kept between runs
// (and shared by every book read with the same temporary directory), one
// entry per Create BookMark, appended:
//   0x11 CurrentFile-in-capitals "," CursorLine 0x16 "  " title 0x10 CR LF
// with the first 60 characters of ModuleTitle followed by one blank as the
// link text, so that the bookmark returns to the line the cursor was on.
//
// A list written back by SaveWithLinks (bookmarks, history, search results):
//   ESC "T" title CR LF           bookmarks, notepad, history: a title line;
//   title CR LF                   any other file: the title as plain text;
//   then one line per document line holding a link, each link written as
//   0x11 TARGET "," targetLine "," column 0x16 text 0x10
// between the line's other text, its marks removed.  Lines without a link
// are left out.  The column field is not read back by the loader.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Edit > Create BookMark: the current module and cursor line appended to
// the bookmark file, then the hint "A bookmark has been created for this
// module"; a file that cannot be opened is reported.
void AddBookmark(ReaderState& state);

// Writes the document to file as a list of links (see above), after the
// text window's repaint (repaintText) and "Saving. Please wait.".  0 on
// success, non-zero (99) when the file could not be written; the file then
// keeps what was written.  The cursor is not moved.
int SaveWithLinks(ReaderState& state, const std::string& file);

}  // namespace zdt
