// Test support for the builder: a temporary directory and a fixture that
// writes an object file and builds it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "builder/builder.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/recording_console.h"

namespace builder::testing {

using host::RecordingConsole;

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
