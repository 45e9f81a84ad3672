#include "reader/app/startup_book.h"

#include <gtest/gtest.h>

#include "common/file_utils.h"
#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/reader_state.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using test_support::TempDirectory;

TEST(BookNameOfArgument, ADirectoryNamesTheBookOfItsConfigurationElseZdt) {
  TempDirectory dir;
  dir.WriteLines("guide/ZDT.CFG", {"GUIDE.TOC", "anything else"});
  dir.WriteLines("plain/ZDT.TOC", {"x"});
  dir.WriteLines("blank/ZDT.CFG", {"   "});
  dir.WriteLines("deep/ZDT.CFG", {"sub/BOOK.TOC"});
  dir.WriteLines("BOOK.TOC", {"x"});
  const struct {
    std::string argument, book;
  } cases[] = {
      {"guide", "guide/GUIDE.TOC"},
      {" guide/ ", "guide/GUIDE.TOC"},
      {dir.Dir() + "guide", dir.Dir() + "guide/GUIDE.TOC"},
      {"plain", "plain/ZDT"},
      {"blank", "blank/ZDT"},
      {"deep", "deep/sub/BOOK.TOC"},
      {".", "./ZDT"},
      // Not a directory: the argument as it was.
      {"BOOK.TOC", "BOOK.TOC"},
      {"guide/ZDT.CFG", "guide/ZDT.CFG"},
      {"missing", "missing"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BookNameOfArgument(c.argument), c.book) << c.argument;
}

TEST(BookNameOfArgument, OpensTheBookInTheDirectory) {
  TempDirectory dir;
  test_support::ScopedEnv temp("TEMP", nullptr);
  dir.WriteLines("out/ZDT.CFG", {"MANUAL.TOC"});
  dir.WriteLines("out/MANUAL.TOC", {"x"});
  // A book named like the directory beside it is not the one meant.
  dir.WriteLines("out.TOC", {"x"});
  host::HeadlessBackend backend;
  ReaderState state(backend);
  ASSERT_TRUE(FindBookFiles(state.files, BookNameOfArgument("out"), ""));
  // The book's directory is complete: bookmarks and history recorded in it
  // lead back from any working directory.
  EXPECT_EQ(state.files.mainFile, common::CurrentDirectory() + "out/MANUAL.TOC");
  EXPECT_EQ(state.files.moduleList, common::CurrentDirectory() + "out/MANUAL.MFL");
}

}  // namespace
}  // namespace zdt
