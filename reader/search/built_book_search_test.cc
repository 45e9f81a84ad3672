// The book search on a book made by the real builder and index builder
// (ZDK_BIN_DIR), as an author makes one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/headless_backend.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/toolkit/screen.h"
#include "reader/views/navigation.h"
#include "tests/support/object_records.h"
#include "tests/support/reader_session.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using test_support::ScopedEnv;
using test_support::TempDirectory;

using test_support::Record;

TEST(BuiltBookSearch, ShouldFindTheModulesThatTheIndexBuilderIndexed) {
  const char* bin = getenv("ZDK_BIN_DIR");
  if (bin == nullptr ||
      system(("test -x " + std::string(bin) + "/zdk -a -x " + bin + "/zdkindex").c_str()) != 0)
    GTEST_SKIP() << "zdk and zdkindex are not built";
  ScopedEnv zdt("ZDT", nullptr), zdk("ZDK", nullptr);
  TempDirectory work;
  ScopedEnv temp("TEMP", work.Dir().c_str());
  bookformat::WriteObjectFile(
      work.Path("BOOK.OBJ"),
      {Record("#TITLE Search test"), Record("Getting started", 1, 1),
       Record("The reader shows a book on the screen."), Record("Press F3 to find the next match."),
       Record("Searching", 1, 2), Record("A search looks through every"),
       Record("module of the book for a word."), Record("Printing", 1, 3),
       Record("Print a module on the printer."), Record("Print it at the cafe, or the cafeteria."),
       Record("Coffee", 1, 4), Record("Un caf\x82 cr\x8Ame, s'il vous pla\x8Bt.")});
  work.Write("BOOK.CMD", "BOOK.OBJ\r\nbook\r\n\r\n1\r\n\r\n");
  std::filesystem::create_directories(work.Path("book"));
  const std::string quiet = " < /dev/null > /dev/null 2>&1";
  ASSERT_EQ(system((std::string(bin) + "/zdk BOOK.CMD" + quiet).c_str()), 0);
  ASSERT_EQ(system((std::string(bin) + "/zdkindex book/ZDT" + quiet).c_str()), 0);
  ASSERT_TRUE(work.Exists("book/ZDT.IDX"));

  host::HeadlessBackend backend;
  ReaderState state(backend);
  ASSERT_TRUE(StartReader(state, work.Path("book/ZDT"), ""));
  // Index search: every module with a word beginning "PRINT", the contents
  // too (its link texts).
  backend.Code(key::kEnter);
  SearchDialog(state, "  XXprint");
  ASSERT_EQ(state.currentFile, state.files.resultsFile);
  const std::string results = host::ReadFileBytes(state.files.resultsFile);
  EXPECT_NE(results.find("Search all modules for \"PRINT\"\r\n"), std::string::npos) << results;
  EXPECT_NE(results.find(" Search test \x10\r\n"), std::string::npos) << results;
  EXPECT_NE(results.find(" Printing \x10\r\n 2 files found.\r\n\r\n"), std::string::npos)
      << results;
  // An accented word, which the index builder cut at its é: the module that
  // holds it, not those with cafe or cafeteria.
  backend.Code(key::kEnter);
  SearchDialog(state, "  XXCAF\x90");
  const std::string accented = host::ReadFileBytes(state.files.resultsFile);
  EXPECT_NE(accented.find("Search all modules for \"CAF\x90\"\r\n\x11ZDT00004.ZDX"),
            std::string::npos)
      << accented;
  EXPECT_NE(accented.find(" Coffee \x10\r\n1 file found\r\n"), std::string::npos) << accented;
  // The phrase across a line break, through the scan; past results
  // forgotten.
  backend.Code(key::kEnter);
  SearchDialog(state, "  X every module");
  const std::string second = host::ReadFileBytes(state.files.resultsFile);
  EXPECT_NE(second.find("Search all modules for \"every module\"\r\n"), std::string::npos)
      << second;
  EXPECT_NE(second.find(",1\x16  Searching \x10\r\n1 file found\r\n"), std::string::npos) << second;
  // Its module opened from the results, F3 finds the words in it.
  ASSERT_EQ(state.currentFile, state.files.resultsFile);
  ASSERT_EQ(state.document.LinkCount(), 1);
  state.view.cursorLine = state.document.LinkAt(1).line;
  state.view.cursorCol = state.document.LinkAt(1).column;
  FollowLinkAtCursor(state);
  EXPECT_EQ(state.moduleTitle, "Searching");
  ASSERT_EQ(FindNext(state, "  X every module"), 1);
  EXPECT_EQ(host::Mid(state.document.Line(state.view.cursorLine), state.view.cursorCol, 5),
            "every");
}

}  // namespace
}  // namespace zdt
