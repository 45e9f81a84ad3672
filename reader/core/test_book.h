// Test support: a temporary directory that a test works in, with helpers to
// write book files byte for byte.  Only tests include this.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zdt::testing {

// Moves the whole process into a new directory for as long as it lives, so two of these must end
// in the reverse order of their making. dir_ ends in a slash, which lets Path simply join the
// strings.
class TempBook {
 public:
  TempBook() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdt-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer that ends in a NUL.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    dir_ = std::string(mkdtemp(buf.data())) + "/";
    std::filesystem::current_path(dir_);
  }
  ~TempBook() {
    // The error_code overloads keep the destructor from throwing. The directory is left before it
    // is removed.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would remove the same directory a second time.
  TempBook(const TempBook&) = delete;
  TempBook& operator=(const TempBook&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    // Lets a name such as "A/B.ZDX" be written without making A first.
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    std::ofstream out(Path(name), std::ios::binary);
    out << bytes;
  }
  // Lines joined with CR LF, each ended by one.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    Write(name, bytes);
  }
  std::string Read(const std::string& name) const {
    // A missing file reads as "", just like an empty one; Exists tells them apart.
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, and tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path previous_;
  std::string dir_;
};

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    // Remembers unset apart from set but empty. The old value is copied because setenv may
    // invalidate the pointer from getenv.
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

inline std::string Link(const std::string& target, const std::string& text) {
  // Link("ZDT00001.ZDX,1", "B") gives 0x11, the target, 0x16, "B" and 0x10.
  return "\x11" + target + "\x16" + text + "\x10";
}

}  // namespace zdt::testing
