// Whether a file lies inside a directory tree, every ".", ".." and symbolic
// link on the way resolved.  What a book or a source names on its own
// behalf must stay among its own files: a name such as ../../secret.txt, or a
// link planted in the book to ~/.bashrc, resolves elsewhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

// The directory's real path ending in "/" ("/" for the root); "" when it
// names no directory.  An empty name is the working directory.
std::string RealDirectory(std::string_view directory);
// RealDirectory of the directory part of a file's name (a "\\" read as "/"):
// the tree of the directory the name puts the file in, wherever a link there
// leads.
std::string RealDirectoryOf(std::string_view fileName);
// True when name resolves to a file or directory at or below one of the
// trees, each given as RealDirectory gives it; false when it names nothing.
bool ResolvesInside(std::string_view name, const std::vector<std::string>& trees);
// The same for a path that is real already (as RealPath gives it).
bool RealPathInside(std::string_view realPath, const std::vector<std::string>& trees);

// Reads many files of the trees one after another (a search through every
// module of a book) with one opening each: the directory a name puts a file
// in is opened once and its real path checked against the trees, and the
// file is opened beneath that directory without following a link in its own
// name, then read from the same descriptor, so nothing can change between
// the check and the read.  What that cannot settle (a name that does not
// stand as written, whose last component is a link, in a directory outside
// the trees that a link could lead back from, a file of another kind, a
// failure) is left to the caller's full check by name: the answers are
// ResolvesInside's, for less.
class TreeFileReader {
 public:
  enum class Outcome {
    kRead,       // a regular file inside the trees, read whole into bytes
    kTooLarge,   // a regular file inside the trees, larger than the limit (not read)
    kAskByName,  // not settled here
  };
  TreeFileReader(std::vector<std::string> trees, size_t limit);
  ~TreeFileReader();
  TreeFileReader(const TreeFileReader&) = delete;
  TreeFileReader& operator=(const TreeFileReader&) = delete;

  // path is a host path ("/" separators) as the resolver takes it.
  Outcome Read(const std::string& path, std::string& bytes);

 private:
  // The descriptor of a directory checked inside the trees, -1 for one that
  // is not (or could not be opened).
  int DirectoryNamed(std::string_view directory);

  std::vector<std::string> trees_;
  size_t limit_;
  std::unordered_map<std::string, int> directories_;
  std::unordered_map<std::string, int>::iterator last_ = directories_.end();
};

}  // namespace host
