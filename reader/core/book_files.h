// Where the reader finds its program, its book and its work files.
#pragma once

#include <string>
#include <vector>

#include "host/run_directory.h"

namespace zdt {

// The names of the files the reader opens.  Set at start-up (FindBookFiles)
// and changed afterwards only by the control lines of a loaded module ("U":
// the work directory and the work files, "?": the help book, "L": the module
// list); everything else reads them.  Directories end in "/", or are empty.
struct BookFiles {
  std::string programDir;
  std::string bookDir;
  // The work directory: the bookmark file, shared by runs and books.
  std::string tempDir;
  // The private directory of this run, which holds the other work files
  // (work_files.h); none held: they go to tempDir too.
  host::RunDirectory runDirectory;
  // A work directory refused at start-up and why, for the user: "" when none.
  std::string workDirectoryNotice;
  // The hint that says the kit's guide is shown, no book having been given
  // or found: "" when a book was.
  std::string guideNotice;
  // What this run continues of runs that ended without Exit (a crash, a
  // hang-up, kill -9): their notes, their history.
  bool continuedNotes = false;
  bool continuedHistory = false;
  std::string mainFile;     // the contents, stem ".TOC"
  std::string moduleList;   // stem ".MFL"
  std::string keywordFile;  // stem ".KYW"
  std::string indexFile;    // stem ".IDX"
  std::string helpBook;
  std::string popupHelpFile;
  // The trees, as real paths ending in "/", that every file the reader
  // opens on the book's behalf must lie in: the book's directory, and the
  // directories where start-up found the kit's help files.  Fixed at
  // start-up, before any control line can name a file.
  std::vector<std::string> bookTrees;
  // The work files.
  std::string workFile;
  std::string resultsFile;
  std::string notepadFile;
  std::string historyFile;
  std::string clipboardFile;
  std::string bookmarkFile;
};

// Fills every name from the command tail (the book name, possibly empty)
// and the directory of the running program ("" when the platform cannot
// tell; the environment variables ZDT and ZDK then stand in), and opens the
// work directories (work_files.h).  With no book name given nor configured
// and no ZDT.TOC found, the book is the kit's guide when it is there
// (guideNotice says so).  Returns false when the book's table of contents
// does not exist or leads out of its directory; nothing has been drawn,
// made or written then.
bool FindBookFiles(BookFiles& files, const std::string& commandTail,
                   const std::string& programDirectory);

// Whether the file, "..", symbolic links and all resolved, lies in one of
// the book's trees (with none fixed yet: in the book's directory), so that
// a book cannot have the reader show, print or search the user's files.
bool InBookTrees(const BookFiles& files, const std::string& name);
// The trees InBookTrees holds files to.
std::vector<std::string> BookTreesOf(const BookFiles& files);

// "/" appended to a non-empty directory that does not end in a separator.
std::string WithTrailingSeparator(const std::string& directory);
// WorkFile ... ClipboardFile rebuilt in the run's directory (tempDir when
// none is held), BookmarkFile in tempDir.
void RebuildWorkFileNames(BookFiles& files);

// The book name with the extension of its last path component dropped:
// "./out/GUIDE.XYZ" gives "./out/GUIDE"; a dot in a directory stays.
std::string DropExtension(const std::string& bookName);

}  // namespace zdt
