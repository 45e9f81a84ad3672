#include "common/kit_layout.h"

#include <vector>

#include "common/file_utils.h"
#include "kit_config.h"

namespace common {

namespace {

// The folder relative (a path relative to programDir) names, ending in "/".
std::string FromPrograms(const std::string& programDir, const std::string& relative) {
  // Joined by name, so the folder reads as the user would write it: each
  // ".." takes the last folder off programDir ("/" stays "/").
  const bool absolute = programDir[0] == '/';
  std::vector<std::string> parts;
  auto add = [&parts, absolute](const std::string& path) {
    size_t at = 0;
    while (at <= path.size()) {
      size_t end = path.find('/', at);
      if (end == std::string::npos) end = path.size();
      std::string part = path.substr(at, end - at);
      at = end + 1;
      if (part.empty() || part == ".") continue;
      if (part == ".." && !parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!(part == ".." && absolute)) {
        parts.push_back(part);
      }
    }
  };
  add(programDir);
  add(relative);
  std::string dir = absolute ? "/" : "";
  for (const std::string& part : parts) dir += part + "/";
  return dir;
}

}  // namespace

std::string KitDataDirectory(const std::string& programDir) {
  if (programDir.empty()) return "";
  return FromPrograms(programDir, kit::kDataFromPrograms);
}

std::string KitGuideDirectory(const std::string& programDir) {
  if (programDir.empty()) return "";
  // Installed, else in the build tree, where the programs are in bin/ and
  // the guide is built into samples/guide/book/.
  for (const char* relative : {kit::kGuideFromPrograms, "../samples/guide/book/"}) {
    const std::string dir = FromPrograms(programDir, relative);
    if (FileReadable(dir + "ZDT.TOC")) return dir;
  }
  return "";
}

std::string KitFileDirectory(const std::string& programDir, const std::string& name) {
  // Name is appended as it is, so programDir must end in "/" here.
  if (programDir.empty() || FileReadable(programDir + name)) return programDir;
  const std::string data = KitDataDirectory(programDir);
  return FileReadable(data + name) ? data : programDir;
}

}  // namespace common
