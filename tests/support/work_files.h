// The reader's work files in tests: they live in the run's own directory (or
// the work directory), so they are read and written by their full names.
// Only tests include this.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"

namespace test_support {

// The file's bytes; "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool FileExists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in.good();
}

// The names in the directory, sorted; none when it cannot be read.
inline std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(directory, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes the file byte for byte (its directory must exist).
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// While it lives, a regular file cannot grow past limit bytes: a write
// beyond fails as it would on a full disk.  For tests of what a failed
// write leaves.
using ScopedFileSizeLimit = FileSizeLimit;

}  // namespace test_support
