// A fresh directory under the system's temporary directory ($TMPDIR, else
// /tmp), removed with everything in it when the object goes.  With
// kEnter it is also the working directory for its lifetime, so that tests of
// code that names files relative to "." touch nothing else.  Only tests
// include this.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

class TempDirectory {
 public:
  enum Mode { kStay, kEnter };

  explicit TempDirectory(Mode mode = kEnter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdk-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = std::string(buf.data()) + "/";
    if (mode == kEnter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(dir_);
    }
  }
  ~TempDirectory() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // The directory, ending in "/".
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + name; }

  // Writes the file byte for byte, making its directories.
  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path path(Path(name));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Lines each ended by CR LF.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Write(name, bytes);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  // The names in the directory itself, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path previous_;
  std::string dir_;
};

}  // namespace test_support
