// zdkbook's work directory, and how a finished book takes the old one's
// place.
//
// The work directory stands beside the book's directory (its links
// followed, so that both are on one file system): BOOK.zdkbook-tmp/.  It
// holds the marker ZDKBOOK.RUN, locked while the run lasts, which shows the
// directory is zdkbook's; the object file, the logs, and book/, where the
// new book is made.
//
// Commit.  The marker first records the identities (device, inode) of the
// old book directory and the new one.  Then the new book takes the old one's
// name in one step: renameat2(RENAME_EXCHANGE), the old book going to
// book/ in the work directory.  Where the file system has no exchange, the
// old book is renamed to old/ and the new one into its place, two renames;
// the moment between them is the only one in which the book directory is
// missing.  A book directory that did not exist is one rename.  The files
// the user keeps in the book directory (what the old book's packing list
// does not name and the new book has not got) are then moved over, the
// marker notes that they were, and the work directory with the old book
// goes, its marker last.
//
// A run that is killed (kill -9, a crash, a power cut) leaves its work
// directory, and the next run's Make repairs from it before anything else:
// the marker's lock is free, so the run is over; the identities tell where
// each book is.  Book directory missing and the old book in the work
// directory: it is put back.  Book directory the new book: the user's files
// still in the old one are moved over, unless the marker says they were.
// Anything else: the book directory is as it was.  Then the work directory
// is removed.  An empty work directory (killed just after making it, or
// after its marker went last) is simply removed.
#pragma once

#include <string>

#include "host/directory_swap.h"

namespace zdkbook {

// The directory's name without the "/" at its end ("/" stays "/").
std::string WithoutTrailingSlashes(std::string dir);

class WorkDirectory {
 public:
  // book: the book's directory as the user named it, without a trailing "/".
  explicit WorkDirectory(const std::string& book);

  // The book directory the commit replaces (links at its end followed), and
  // the work directory beside it, ending in "/".
  const std::string& Book() const { return book_; }
  const std::string& Path() const { return work_; }
  // Where the new book is made, ending in "/".
  std::string NewBook() const { return work_ + "book/"; }

  // Makes the work directory and its marker, first repairing from and
  // removing one left by a run that was stopped (note then says what was
  // done).  False with problem set when it cannot.
  bool Make(std::string& problem, std::string& note);
  // Puts the new book in the old one's place (see above).  exchange false
  // takes the two-rename way even where the file system could exchange.
  // False with problem set when the book directory is as it was.  A user's
  // file that could not be moved over stays in the work directory, which
  // then stays too (note says so), for the next run to move.
  bool Commit(bool exchange, std::string& problem, std::string& note);
  // Removes the work directory; false when some of it stayed.
  bool Remove();
  bool Made() const { return marker_.Held(); }

 private:
  bool RepairLeftover(std::string& problem, std::string& note);
  bool CarryUserFiles(const std::string& from, std::string& note);
  bool RemoveWithMarkerLast();

  std::string book_;
  std::string work_;
  host::HeldMarker marker_;
  bool keep_ = false;
};

}  // namespace zdkbook
