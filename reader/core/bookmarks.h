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
// are left out.  The column field is not read back by the loader.  In the
// bookmark file TARGET is the full name, in capitals, as Create BookMark
// writes it, so that an entry leads to its own book from any other.
//
// The bookmark file is shared by every reader that uses the same work
// directory.  Each read-modify-write of it holds an advisory lock on that
// directory (flock), and writing the list back merges what happened to the
// file since the list was loaded, by this reader or another one: the
// entries added since stay, the entries deleted since (another reader wrote
// its list back without them) stay deleted, and what the user deleted from
// this list leaves the file.  A bookmark file that
// is a link, not a regular file or another user's is refused, never
// followed.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Edit > Create BookMark: the current module and cursor line appended to
// the bookmark file, then the hint "A bookmark has been created for this
// module"; a file that cannot be written is reported ("Error writing to "
// and its name, topic 9) and keeps what it held.
void AddBookmark(ReaderState& state);

// The directory whose lock guards the bookmark file.
std::string BookmarkDirectory(const ReaderState& state);
// Remembers the bookmark file's lines as the list has just been loaded from
// it (the loader calls it, holding the lock).
void RememberBookmarksAsLoaded(ReaderState& state);

// Writes the document to file as a list of links (see above), after the
// text window's repaint (RepaintText) and "Saving. Please wait.".  The new
// list replaces the file only when all of it is written.  0 on success,
// non-zero (99) when the file could not be written; the file then keeps what
// it held.  The cursor is not moved.
int SaveWithLinks(ReaderState& state, const std::string& file);

}  // namespace zdt
