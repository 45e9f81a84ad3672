// Books far past the DOS reader's tables: nothing of them is cut or out of
// reach.  The contents and the search run on a book made by the real builder
// and index builder (ZDK_BIN_DIR).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "reader/app/start_place.h"
#include "reader/core/module_loader.h"
#include "reader/search/book_search.h"
#include "reader/views/navigation.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"

namespace zdt {
namespace {

using test_support::Link;

class LargeBook : public test_support::ReaderSession {
 protected:
  std::string WindowRow(int line) const {
    return host::RTrim(Row(state_.view.textTop + line - state_.view.topLine).substr(1, 78));
  }
};

TEST_F(LargeBook, ALongModuleShowsItsLastLineAndItsLinksReachPastLine1024) {
  // 10,000 lines, every second with a link to the line of its own number
  // in a second module of 10,000 lines.
  std::vector<std::string> module = {"\x1bTLong"}, target = {"\x1bTTarget"};
  for (int i = 1; i <= 10000; ++i) {
    module.push_back("line " + std::to_string(i) +
                     (i % 2 == 0 ? " " + Link("T.ZDX," + std::to_string(i), "to") : ""));
    target.push_back("target line " + std::to_string(i));
  }
  book_.WriteLines("ZDT.TOC", {"\x1bTBook", Link("M.ZDX,1", "Long")});
  book_.WriteLines("M.ZDX", module);
  book_.WriteLines("T.ZDX", target);
  ASSERT_TRUE(StartReader(state_, book_.Path("ZDT"), ""));
  Follow(1, 1);
  ASSERT_EQ(state_.moduleTitle, "Long");
  ASSERT_EQ(state_.document.LinkCount(), 5000);
  Do(code::kLastLine);
  EXPECT_EQ(state_.view.cursorLine, 10000);
  EXPECT_EQ(WindowRow(10000), "line 10000 \x11to\x10");
  // The 5,000th link, then one in the middle.
  Follow(10000, 12);
  EXPECT_EQ(state_.moduleTitle, "Target");
  EXPECT_EQ(state_.view.cursorLine, 10000);
  EXPECT_EQ(WindowRow(10000), "target line 10000");
  Do(key::kEsc);
  Follow(2050, 11);
  EXPECT_EQ(state_.view.cursorLine, 2050);
  EXPECT_EQ(state_.view.topLine, 2050);
  EXPECT_EQ(WindowRow(2050), "target line 2050");
}

bookformat::ObjectRecord Record(const std::string& text, int level = 0, int target = 0) {
  bookformat::ObjectRecord r;
  r.text = text;
  r.level = static_cast<int16_t>(level);
  r.targetId = static_cast<int16_t>(target);
  return r;
}

// A book of 1,500 headings, each a module holding the word "common".
class BuiltLargeBook : public LargeBook {
 protected:
  void SetUp() override {
    const char* bin = getenv("ZDK_BIN_DIR");
    if (bin == nullptr ||
        system(("test -x " + std::string(bin) + "/zdk -a -x " + bin + "/zdkindex").c_str()) != 0)
      GTEST_SKIP() << "zdk and zdkindex are not built";
    std::vector<bookformat::ObjectRecord> records = {Record("#TITLE Large")};
    for (int i = 1; i <= kHeadings; ++i) {
      records.push_back(Record("Heading " + std::to_string(i), 1, i));
      records.push_back(Record("The common text of part " + std::to_string(i) + "."));
    }
    bookformat::WriteObjectFile(book_.Path("BOOK.OBJ"), records);
    book_.Write("BOOK.CMD", "BOOK.OBJ\r\nbook\r\n\r\n1\r\n\r\n");
    std::filesystem::create_directories(book_.Path("book"));
    const std::string quiet = " < /dev/null > /dev/null 2>&1";
    const std::string in = "cd " + book_.Dir() + " && ";
    ASSERT_EQ(system((in + bin + "/zdk BOOK.CMD" + quiet).c_str()), 0);
    ASSERT_EQ(system((in + bin + "/zdkindex book/ZDT" + quiet).c_str()), 0);
    ASSERT_TRUE(book_.Exists("book/{ZDT}2.TOC"));
  }
  static constexpr int kHeadings = 1500;
};

TEST_F(BuiltLargeBook, TheContentsShowEveryHeadingAndTheTopicOpensTheLast) {
  ASSERT_TRUE(StartReader(state_, book_.Path("book/ZDT"), ""));
  EXPECT_EQ(state_.moduleTitle, "Large");
  ASSERT_EQ(state_.document.LinkCount(), kHeadings);
  Do(code::kLastLine);
  EXPECT_EQ(host::Trim(StripMarkup(state_.document.Line(state_.view.cursorLine))), "Heading 1500");
  EXPECT_NE(WindowRow(state_.view.cursorLine).find("Heading 1500"), std::string::npos);
  // zdt BOOK "Heading 1500"
  OpenStartPlace(state_, StartPlaceOf({"Heading", "1500"}));
  EXPECT_EQ(state_.moduleTitle, "Heading 1500");
  EXPECT_NE(host::ReadFileBytes(state_.currentFile).find("part 1500."), std::string::npos);
  // Back in the contents, F6 goes past its continuations to the first module.
  Do(key::kEsc);
  ASSERT_EQ(state_.currentFile, state_.files.mainFile);
  Do(key::kF6);
  EXPECT_EQ(state_.moduleTitle, "Heading 1");
}

TEST_F(BuiltLargeBook, ASearchListsEveryModuleItFinds) {
  ASSERT_TRUE(StartReader(state_, book_.Path("book/ZDT"), ""));
  int found = 0;
  ASSERT_TRUE(SearchBook(state_, "  XXcommon", kScopeAll, found));
  EXPECT_EQ(found, kHeadings);
  ASSERT_EQ(state_.currentFile, state_.files.resultsFile);
  ASSERT_EQ(state_.document.LinkCount(), kHeadings);
  EXPECT_NE(host::ReadFileBytes(state_.files.resultsFile).find(" 1500 files found.\r\n"),
            std::string::npos);
  // The last result leads to its module.
  const zdt::Link& last = state_.document.LinkAt(kHeadings);
  Follow(last.line, last.column);
  EXPECT_EQ(state_.moduleTitle, "Heading 1500");
}

}  // namespace
}  // namespace zdt
