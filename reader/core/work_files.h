// Where the reader keeps its work files, and how they are trusted.
//
// The work directory (TempDir) holds the bookmark file {ZDT}BKM.TMP, which
// outlives the run and is shared by every run and every book that uses the
// directory: TEMP when it is set (so several readers pointed at one TEMP
// share their bookmarks); otherwise $XDG_STATE_HOME/zdk/, else
// ~/.local/state/zdk/, made with mode 0700.  Never the current directory:
// that is usually the book's own, written by the book's author, or one the
// user cannot write.  When TEMP cannot take the run's files, the default
// directory serves instead.
//
// The other work files (history, search results, notepad, clipboard, the
// list of referenced modules) belong to one run.  They live in a private
// directory of that run inside the work directory, "{ZDT}RUN." and six
// random characters (mode 0700), removed at Exit.  A run that a signal ends
// (a hang-up, SIGTERM, SIGINT) leaves it, and so does one that crashes or is
// killed: the next start in the same work directory continues the notes
// and the history it holds (BookFiles::continuedNotes, continuedHistory) in
// its own files and removes it.  Two readers sharing a TEMP therefore never
// delete or mix each other's history, results or notes while they run.
//
// The bookmark file is rewritten under a temporary name beside it; a start
// removes such files of writers that were killed (under the bookmarks'
// lock, which every rewrite holds).
//
// Every work file is opened as the user's own file (host::Access::kOwnFile):
// a link planted under its name is never followed, and a file that is not
// the user's regular file is refused.
#pragma once

#include <cstddef>
#include <string>

#include "host/file_tree.h"
#include "host/files.h"
#include "reader/core/book_files.h"

namespace zdt {

// Chooses the work directory, makes the run's directory in it (probed with
// "{ZDT}TMP.TMP", which is removed again), removes the directories of ended
// runs and names every work file.  When no directory can be made anywhere
// (not even in the system's temporary directory) the work files are named in
// the work directory itself, and writing them is reported as it fails.
void OpenWorkDirectories(BookFiles& files);

// Deletes the work files except the bookmarks, under their present names,
// and the run's directory with whatever it still holds.
void DeleteWorkFiles(BookFiles& files);
// Leaves the run's directory as it is, for the next start to continue.
void KeepWorkFilesForNextRun(BookFiles& files);

// One of the six work files as they are named now.
bool IsWorkFile(const BookFiles& files, const std::string& name);
// How a file the reader writes or reads back is to be opened.
host::Access AccessFor(const BookFiles& files, const std::string& name);
// The file exists and may be read: a work file only when it is the user's
// own regular file, so that nothing planted under its name is followed;
// any other file only when it lies in the book's trees (InBookTrees).
bool CanReadFile(const BookFiles& files, const std::string& name);

// The book's files read one after another, as a search reads its modules:
// CanReadFile's answer and the file's bytes from one opening of the file,
// each directory's place in the book's trees checked once while the reader
// lives (host::TreeFileReader); what that cannot settle is asked of
// CanReadFile and read by name, as before.
class BookFileReader {
 public:
  enum class Outcome {
    kRead,      // may be read, and bytes hold all of it
    kTooLarge,  // may be read, but holds more than the limit: read it by name
    kRefused,   // CanReadFile refuses it, or it could not be read
  };
  BookFileReader(const BookFiles& files, size_t limit);
  Outcome Read(const std::string& name, std::string& bytes);
  // Storage for the bytes of one file after another, so that reading them
  // allocates once.
  std::string& Buffer() { return buffer_; }

 private:
  const BookFiles& files_;
  size_t limit_;
  host::TreeFileReader trees_;
  std::string buffer_;
};

}  // namespace zdt
