#include "host/file_tree.h"

#include "host/dos_names.h"
#include "host/files.h"
#include "host/path_text.h"

namespace host {

std::string RealDirectory(std::string_view directory) {
  const std::string real = RealPath(directory.empty() ? std::string_view(".") : directory);
  if (real.empty() || !DirectoryExists(real)) return "";
  return real == "/" ? real : real + "/";
}

std::string RealDirectoryOf(std::string_view fileName) {
  const long slash = LastPathSeparator(fileName);
  if (slash == 0) return RealDirectory("");
  return RealDirectory(ToHostSeparators(fileName.substr(0, static_cast<size_t>(slash))));
}

bool ResolvesInside(std::string_view name, const std::vector<std::string>& trees) {
  return RealPathInside(RealPath(name), trees);
}

bool RealPathInside(std::string_view real, const std::vector<std::string>& trees) {
  if (real.empty()) return false;
  for (const std::string& tree : trees) {
    if (tree.empty()) continue;
    // The tree's own directory counts as inside ("/a/b" for "/a/b/").
    if (real.substr(0, tree.size()) == tree ||
        (real.size() + 1 == tree.size() && tree.substr(0, real.size()) == real))
      return true;
  }
  return false;
}

}  // namespace host
