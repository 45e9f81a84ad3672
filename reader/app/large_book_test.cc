// Books far past the DOS reader's tables: nothing of them is cut or out of
// reach.  The contents and the search run on a book made by the real builder
// and index builder (ZDK_BIN_DIR).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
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
#include "tests/support/object_records.h"
#include "tests/support/reader_session.h"
#include "tests/support/work_files.h"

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

TEST_F(LargeBook, LongListsAreShownWholeAndWrittenBackWhole) {
  book_.WriteLines("ZDT.TOC", {"\x1bTBook", Link("M.ZDX,1", "Module")});
  book_.WriteLines("M.ZDX", {"\x1bTModule", "text"});
  ASSERT_TRUE(StartReader(state_, book_.Path("ZDT"), ""));
  // A notepad of 1,100 lines, left: every line is written back.
  std::string notes;
  for (int i = 1; i <= 1100; ++i) notes += "note " + std::to_string(i) + "\r\n";
  test_support::WriteFile(state_.files.notepadFile, notes);
  Do(code::kViewNotepad);
  ASSERT_EQ(state_.document.LineCount(), 1100);
  Do(key::kEsc);
  const std::string written = host::ReadFileBytes(state_.files.notepadFile);
  EXPECT_NE(written.find("note 1100"), std::string::npos);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + 1100);
  // A history of 1,500 entries: all shown; two deleted, the rest written.
  std::string history;
  for (int i = 1; i <= 1500; ++i)
    history += Link(book_.Path("M.ZDX") + ",1", "m" + std::to_string(i)) + "\r\n";
  test_support::WriteFile(state_.files.historyFile, history);
  Do(code::kViewHistory);
  ASSERT_EQ(state_.document.LinkCount(), 1500);
  CursorTo(1, 1);
  Do(key::kShiftDown);
  Do(key::kDel);
  const std::string kept = host::ReadFileBytes(state_.files.historyFile);
  EXPECT_EQ(kept.find("m1\x10"), std::string::npos);
  EXPECT_EQ(kept.find("m2\x10"), std::string::npos);
  EXPECT_NE(kept.find("m1500\x10"), std::string::npos);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 1 + 1498);
}

using test_support::Record;

// A book of 1,500 headings, each a module holding the word "common" and a
// keyword "Topic" and its number in four digits (1,500 keywords: the index
// and one continuation file).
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
      char keyword[32];
      (void)std::snprintf(keyword, sizeof keyword, "#KEYWORD Topic %04d", i);
      records.push_back(Record(keyword));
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
    ASSERT_TRUE(book_.Exists("book/ZDT1.KYW"));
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

TEST_F(BuiltLargeBook, TheKeywordIndexShowsEveryKeywordAndTheTopicFindsTheLast) {
  ASSERT_TRUE(StartReader(state_, book_.Path("book/ZDT"), ""));
  Do(code::kViewKeywords);
  ASSERT_EQ(state_.currentFile, state_.files.keywordFile);
  ASSERT_EQ(state_.document.LinkCount(), kHeadings);
  EXPECT_EQ(host::Trim(StripMarkup(state_.document.Line(kHeadings))), "Topic 1500");
  // Its continuation is part of it: F6 finds nothing after it.
  Do(key::kF6);
  EXPECT_EQ(state_.currentFile, state_.files.keywordFile);
  // zdt BOOK "Topic 1500", a keyword of the continuation file.
  Do(key::kAltC);
  OpenStartPlace(state_, StartPlaceOf({"topic", "1500"}));
  EXPECT_EQ(state_.moduleTitle, "Heading 1500");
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
