#include "common/file_utils.h"

#include <string_view>

#include "host/basic_text.h"
#include "host/environment.h"
#include "host/files.h"
#include "host/path_text.h"

namespace common {

using host::InStr;
using host::IsPathSeparator;
using host::LastPathSeparator;
using host::Mid;
using host::Trim;

std::string CurrentDrive() { return ""; }

std::string CurrentDirectory() { return CurrentDrive() + host::WorkingDirectory(); }

int FileExists(std::string& name) {
  name = Trim(name);
  try {
    return host::CanOpenForReading(name) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

bool FileReadable(const std::string& name) {
  std::string n = name;
  return FileExists(n) == 1;
}

void DeleteFile(const std::string& name) {
  std::string trimmed = Trim(name);
  try {
    // A plain name deletes the one file the resolver picks, not every file
    // that differs from it only in case.
    std::string last = Mid(trimmed, LastPathSeparator(trimmed) + 1);
    if (last.find_first_of("*?") == std::string::npos) {
      host::RemoveFile(trimmed);
      return;
    }
    for (const std::string& file : host::ListMatchingFiles(trimmed)) {
      try {
        host::RemoveFile(file);
      } catch (...) {
      }
    }
  } catch (...) {
  }
}

std::string StripPath(const std::string& name) { return host::StripPath(name); }

std::string FindFileDirectory(const std::string& name) {
  long split = LastPathSeparator(name);
  std::string dirPart = host::Left(name, split);
  std::string filePart = Mid(name, split + 1);

  // 1. The name's own directory.
  if (!dirPart.empty() && FileReadable(dirPart + filePart)) return dirPart;
  // 2. The current directory, reported in full.
  std::string current = CurrentDirectory();
  if (FileReadable(current + filePart)) return current;
  // 3. PATH, split at ";" as on DOS and at ":" as on the host.
  std::string path = host::GetEnvironment("PATH");
  std::string element;
  auto tryElement = [&](std::string e) -> std::string {
    e = host::RTrim(e);
    if (e.empty() || !IsPathSeparator(e.back())) e += '/';
    return FileReadable(e + filePart) ? e : std::string();
  };
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == ';' || path[i] == ':') {
      bool last = i == path.size();
      if (!(last && element.empty())) {
        std::string found = tryElement(element);
        if (!found.empty()) return found;
      }
      element.clear();
    } else {
      element += path[i];
    }
  }
  // 4. Drives Z: to C: do not exist on the host.
  return "";
}

std::string RelativeToDirectory(const std::string& path, const std::string& directory) {
  // Asked of every link of a page and every module a search reads: the
  // texts are trimmed as views and compared in place.
  const auto trimmed = [](std::string_view s) {
    const size_t begin = s.find_first_not_of(' ');
    return begin == std::string_view::npos ? std::string_view()
                                           : s.substr(begin, s.find_last_not_of(' ') - begin + 1);
  };
  std::string p = host::UCase(trimmed(path));
  std::string d = host::UCase(trimmed(directory));
  if (d.empty() || !IsPathSeparator(d.back())) d += '\\';
  // Either separator matches either, so C:\BOOK\ finds C:/BOOK/PICS.
  const auto same = [](char a, char b) {
    return a == b || (IsPathSeparator(a) && IsPathSeparator(b));
  };
  size_t at = std::string::npos;
  for (size_t i = 0; at == std::string::npos && i + d.size() <= p.size(); ++i) {
    size_t k = 0;
    while (k < d.size() && same(p[i + k], d[k])) ++k;
    if (k == d.size()) at = i;
  }
  if (at == std::string::npos) return p;
  std::string rest = p.substr(at + d.size());
  if (rest == "\\" || rest == "/") return "";
  return rest;
}

int CountOccurrences(const std::string& text, const std::string& pattern) {
  // Position by position, as the DOS routine counted (overlaps count, an empty pattern
  // counts every position), without building a substring for each.
  std::string_view t = text;
  int count = 0;
  for (size_t i = 0; i < t.size(); ++i)
    if (t.substr(i, pattern.size()) == pattern) ++count;
  return count;
}

}  // namespace common
