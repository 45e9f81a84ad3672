// Test support for the builder: a recording console, a temporary directory
// and a fixture that writes an object file and builds it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "builder/builder.h"
#include "builder/builder_console.h"
#include "host/basic_text.h"
#include "host/files.h"

namespace builder::testing {

// Records what the builder shows.  As a terminal it also keeps the 80 x 25
// screen, placed by Locate, so boxes and bars can be read back.
class RecordingConsole : public BuilderConsole {
 public:
  explicit RecordingConsole(bool terminal = false, std::deque<std::string> answers = {})
      : terminal_(terminal), answers_(std::move(answers)) {
    Clear();
  }
  bool IsTerminal() const override { return terminal_; }
  bool InputIsTerminal() const override { return false; }
  void Write(std::string_view s) override {
    text += s;
    for (char c : s) {
      if (row_ >= 1 && row_ <= 25 && col_ >= 1 && col_ <= 80) screen[row_ - 1][col_ - 1] = c;
      ++col_;
    }
  }
  void WriteLine(std::string_view s = {}) override {
    Write(s);
    text += "\n";
    ++row_;
    col_ = 1;
  }
  void Locate(int row, int column) override {
    row_ = row;
    col_ = column;
  }
  void Clear() override {
    for (auto& r : screen) r = std::string(80, ' ');
    row_ = col_ = 1;
    ++clears;
  }
  void ShowCursor(bool) override {}
  void Beep() override { ++beeps; }
  void Flush() override {}
  bool ReadLine(std::string& line) override {
    if (answers_.empty()) return false;
    line = answers_.front();
    answers_.pop_front();
    return true;
  }

  std::string text;
  std::array<std::string, 25> screen;
  int beeps = 0, clears = 0;

 private:
  bool terminal_;
  std::deque<std::string> answers_;
  int row_ = 1, col_ = 1;
};

class TempDir {
 public:
  TempDir() {
    // Not temp_directory_path(): the tests point TEMP at their own directory.
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zdk_test_XXXXXX";
    path_ = mkdtemp(pattern.data());
    path_ += "/";
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline bookformat::ObjectRecord Rec(std::string text, int level = 0, int id = 0, std::vector<int> links = {}) {
  bookformat::ObjectRecord r;
  r.text = std::move(text);
  r.level = static_cast<int16_t>(level);
  r.targetId = static_cast<int16_t>(id);
  for (size_t i = 0; i < links.size() && i < r.linkIds.size(); ++i) r.linkIds[i] = static_cast<int16_t>(links[i]);
  return r;
}

inline std::string Crlf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

inline std::string Link(const std::string& target, const std::string& text) {
  return "\x11" + target + "\x16" + text + "\x10";
}

inline std::string TocEntry(const std::string& target, int level, const std::string& text) {
  return Link(target, host::PadRight(host::Space(2 * level - 1) + text, 74));
}

inline std::string KeywordEntry(const std::string& target, const std::string& text) {
  return Link(target, text.size() < 76 ? host::PadRight(text, 76) : text);
}

inline std::string ListLine(const std::string& name) { return host::PadRight(name, 72) + "\r\n"; }

// Writes the object file and a command file into a fresh directory and runs
// the builder on them, its work files kept in the same directory.
class BookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dest_ = dir_.path() + "book/";
    std::filesystem::create_directory(dest_);
    setenv("TEMP", dir_.path().c_str(), 1);
    unsetenv("Temp");
  }

  int Build(const std::vector<bookformat::ObjectRecord>& records, const std::string& breakLevel = "1",
            const std::string& mainOutput = "", const std::string& uniqueId = "",
            std::vector<std::string> extraArguments = {}) {
    bookformat::WriteObjectFile(dir_.path() + "BOOK.OBJ", records);
    return BuildObject(dir_.path() + "BOOK.OBJ", breakLevel, mainOutput, uniqueId, extraArguments);
  }

  int BuildObject(const std::string& objectFile, const std::string& breakLevel = "1",
                  const std::string& mainOutput = "", const std::string& uniqueId = "",
                  std::vector<std::string> extraArguments = {}) {
    host::TextOutput cmd(dir_.path() + "BOOK.CMD");
    for (const std::string& l : {objectFile, dest_, mainOutput, breakLevel, uniqueId}) cmd.WriteLine(l);
    cmd.Close();
    std::vector<std::string> args{dir_.path() + "BOOK.CMD"};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    return RunBuilder(args, console_);
  }

  std::string File(const std::string& name) { return host::ReadFileBytes(dest_ + name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dest_ + name); }
  std::vector<std::string> BookFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dest_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  std::string dest_;
  RecordingConsole console_;
};

}  // namespace builder::testing
