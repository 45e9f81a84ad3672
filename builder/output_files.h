// What a build writes, and when it takes its place.
//
// Every file of the book is written under a temporary name beside its own
// and renamed onto it only when the whole build has succeeded (Commit), so a
// build that fails -- a full disk, a refusal, a fault -- leaves the previous
// book in the destination as it was.  Book files are created 0644.
//
// The work files (the target and keyword lists) get names of their own in
// the work directory, created exclusively and 0600: two builds sharing a
// work directory never mix their records, and a link planted under the
// described name is never followed.
//
// Whatever is still there when the object goes (the staged files of a build
// that did not commit, the work files of every build) is removed.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace builder {

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // The host path to write the new content of the book file name to: a new
  // empty file beside it, or the one staged before for the same name (a
  // later copy replaces an earlier one, as writing the file again would).
  // Throws RunError when the directory cannot take it.
  std::string Stage(const std::string& name);
  // A new empty work file whose name begins like name's, in its directory.
  std::string Work(const std::string& name);
  // Renames every staged file onto its name, in the order they were staged;
  // a file whose name holds the same bytes (and permissions) already is left
  // as it is.
  void Commit();
  // The names staged so far.
  std::vector<std::string> StagedNames() const;
  bool IsStaged(const std::string& name) const { return byName_.count(name) > 0; }

 private:
  struct Staged {
    std::string name, temporary;
  };
  std::vector<Staged> staged_;
  std::unordered_map<std::string, size_t> byName_;
  std::vector<std::string> work_;
};

}  // namespace builder
