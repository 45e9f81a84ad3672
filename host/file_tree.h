// Whether a file lies inside a directory tree, every ".", ".." and symbolic
// link on the way resolved.  What a book or a source names on its own
// behalf must stay among its own files: a name such as ../../secret.txt, or a
// link planted in the book to ~/.bashrc, resolves elsewhere.
#pragma once

#include <string>
#include <string_view>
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

}  // namespace host
