// Test support for the builder: object records, the lines of the book files,
// and a fixture that writes an object file and builds it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "builder/builder.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/recording_console.h"
#include "tests/support/book_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace builder::testing {

using host::RecordingConsole;
using test_support::Crlf;
using test_support::Link;
using test_support::ScopedEnv;
using test_support::TempDirectory;

// Ids past the record's own number of link slots are dropped without an error, and slots without
// an id keep their default. Level, id and links are narrowed to 16 bits, so values have to stay
// within -32768 to 32767.
inline bookformat::ObjectRecord Rec(std::string text, int level = 0, int id = 0, std::vector<int> links = {}) {
  bookformat::ObjectRecord r;
  r.text = std::move(text);
  r.level = static_cast<int16_t>(level);
  r.targetId = static_cast<int16_t>(id);
  for (size_t i = 0; i < links.size() && i < r.linkIds.size(); ++i) r.linkIds[i] = static_cast<int16_t>(links[i]);
  return r;
}

// The expected contents line, indented as WriteTableOfContents does it: 2 * level - 1 blanks, so
// level 1 gives one blank and level 3 gives five. The 74 columns include that indent.
inline std::string TocEntry(const std::string& target, int level, const std::string& text) {
  return Link(target, host::PadRight(host::Space(2 * level - 1) + text, 74));
}

// Text of 76 characters or more goes in whole, because WriteKeywordIndex pads short keywords but
// never cuts long ones.
inline std::string KeywordEntry(const std::string& target, const std::string& text) {
  return Link(target, text.size() < 76 ? host::PadRight(text, 76) : text);
}

inline std::string ListLine(const std::string& name) { return host::PadRight(name, 72) + "\r\n"; }

// Writes the object file and a command file into a fresh directory and runs
// the builder on them, its work files kept in the same directory.
class BookTest : public ::testing::Test {
 protected:
  // The closing slash matters, since File and Exists append bare names to dest_. Creating the
  // directory here also lets BookFiles list it after a build that was refused.
  void SetUp() override {
    dest_ = dir_.Dir() + "book/";
    std::filesystem::create_directory(dest_);
  }

  // A second call in the same test overwrites BOOK.OBJ and builds into the same book directory.
  int Build(const std::vector<bookformat::ObjectRecord>& records, const std::string& breakLevel = "1",
            const std::string& mainOutput = "", const std::string& uniqueId = "",
            const std::vector<std::string>& extraArguments = {}) {
    bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", records);
    return BuildObject(dir_.Dir() + "BOOK.OBJ", breakLevel, mainOutput, uniqueId, extraArguments);
  }

  // Returns the exit status of RunBuilder. Extra arguments, such as "/B=3", follow the command
  // file.
  int BuildObject(const std::string& objectFile, const std::string& breakLevel = "1",
                  const std::string& mainOutput = "", const std::string& uniqueId = "",
                  const std::vector<std::string>& extraArguments = {}) {
    std::vector<std::string> args{CommandFile(objectFile, breakLevel, mainOutput, uniqueId)};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    return RunBuilder(args, console_);
  }

  // The command file of a build of objectFile into the book directory.
  std::string CommandFile(const std::string& objectFile, const std::string& breakLevel = "1",
                          const std::string& mainOutput = "", const std::string& uniqueId = "") {
    host::TextOutput cmd(dir_.Dir() + "BOOK.CMD");
    // The answers are told apart by position: an empty mainOutput or uniqueId still writes its
    // blank line, so those after it keep their place.
    for (const std::string& l : {objectFile, dest_, mainOutput, breakLevel, uniqueId}) cmd.WriteLine(l);
    cmd.Close();
    return dir_.Dir() + "BOOK.CMD";
  }

  std::string File(const std::string& name) { return host::ReadFileBytes(dest_ + name); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dest_ + name); }
  std::vector<std::string> BookFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dest_)) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to compare reliably.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Has to stay ahead of temp_, whose initializer calls dir_.Dir(): members are built in the order
  // declared.
  TempDirectory dir_;
  ScopedEnv temp_{"TEMP", dir_.Dir().c_str()}, otherTemp_{"Temp", nullptr};
  std::string dest_;
  RecordingConsole console_;
};

}  // namespace builder::testing
