// What a build writes, and when it takes its place.
//
// A book file that replaces a file already there is written under a
// temporary name beside it and put in its place only when the whole build
// has succeeded (Commit); one whose name is free is written under that name
// at once.  In its place means swapped with the old file in one step, the
// old one then removed (host::ReplaceFile): each name holds the old file or
// the new one at every moment, as with a rename, without the file system
// writing out each new file first, which made a rebuild of a whole book
// cost several times a fresh build.  Either way a build that fails -- a
// full disk, a refusal, a fault -- leaves the previous book in the
// destination as it was: its files are untouched and the files the build
// added are removed.  Book files are created 0644.
//
// The work files (the target and keyword lists) get names of their own in
// the work directory, created exclusively and 0600: two builds sharing a
// work directory never mix their records, and a link planted under the
// usual fixed name is never followed.
//
// A file under a free name, or the temporary beside an old file of the
// previous book, is made on the file writer's threads while the build goes
// on (host/file_writer.h), and the old files swapped out are removed there;
// every other step on the book's files first waits for the writer, so that
// the files are seen as the build wrote them, and a file the writer could
// not make stops the build at the next file, as a failure to write it at
// once would have.
//
// Whatever is still there when the object goes (the files of a build that
// did not commit, the work files of every build) is removed.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/file_writer.h"

namespace builder {

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // The host path to write the new content of the book file name to: the
  // file itself when nothing stands under its name yet, else a new empty
  // file beside it; or the one given before for the same name (a later copy
  // replaces an earlier one, as writing the file again would).  Throws
  // RunError when the directory cannot take it, or a directory stands under
  // the name.
  std::string Stage(const std::string& name);
  // Writes bytes as the new content of name: not at all when name holds
  // them already (as a book file would be created), else into what Stage
  // gives.
  void Put(const std::string& name, std::string bytes);
  // Copies the file source as the new content of name, keeping its execute
  // bits: by the writer when name is free, else into what Stage gives.
  void Copy(const std::string& source, const std::string& name);
  // A new empty work file whose name begins like name's, in its directory.
  std::string Work(const std::string& name);
  // The book takes its place: every file written beside its name is swapped
  // in for the old one, in the order they were staged; one whose name holds
  // the same bytes (and permissions) already is dropped, the old file left
  // as it is.
  void Commit();
  // The names staged so far.
  std::vector<std::string> StagedNames() const;
  bool IsStaged(const std::string& name) const { return byName_.count(name) > 0; }

 private:
  // How a name is written: into its own file, made by the build; into a
  // temporary beside it; or not at all, the old file holding the bytes.
  enum class Kind { kNew, kBeside, kKept };
  struct Staged {
    std::string name;
    std::string path;  // what is written (empty when kept)
    Kind kind;
    // Beside: the bytes were compared with the old file's when handed over
    // and differ, so Commit need not compare them again.
    bool differs = false;
  };
  // What the writer reports: a file another took the name of meanwhile is
  // written beside it instead; any other failure throws.
  void Absorb(std::vector<host::FileWriter::Failure> failures);
  Staged* FindPath(const std::string& path);
  // Put for a name the build has not written, where a regular file of the
  // previous book stands: the new bytes go to a temporary beside it, made by
  // the writer, unless the old file holds them already.  False when the name
  // is not such a file, or stands for one the build is writing.
  bool PutOver(const std::string& name, std::string& bytes);
  // A name staged for the first time.
  Staged& Add(Staged s);

  std::vector<Staged> staged_;
  std::unordered_map<std::string, size_t> byName_;
  std::unordered_set<std::string> madePaths_;  // the paths of the build's kNew files
  std::vector<std::string> work_;
  bool committed_ = false;
  // Last, so that it is gone (its files made) before the rest is.
  host::FileWriter writer_;
};

}  // namespace builder
