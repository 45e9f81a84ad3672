/*
 * Checks how start-up turns an argument, a configuration file and the program's directory into the
 * names of a book's files. The tests lay out small files in temporary directories, run
 * FindBookFiles on a fresh ReaderState over a headless display, and compare the names it filled
 * in. A TempDirectory made without kStay is also the working directory, which is why ZDT.CFG and
 * bare book names are found in it; one made with kStay stands apart from the working directory.
 */
#include "reader/core/book_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "common/file_utils.h"
#include "host/headless_backend.h"
#include "kit_config.h"
#include "reader/core/reader_state.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using test_support::ScopedEnv;
using test_support::TempDirectory;

// TEMP unset: the work directories go to a state directory of the test's
// own, never to the user's.
class FindBookFilesTest : public ::testing::Test {
 protected:
  // Must stay declared before stateEnv_: members are initialised in declaration order, and that
  // one takes its value from this directory's path.
  TempDirectory stateHome_{TempDirectory::kStay};
  ScopedEnv stateEnv_{"XDG_STATE_HOME", stateHome_.Dir().c_str()};
  ScopedEnv temp_{"TEMP", nullptr};
};

TEST_F(FindBookFilesTest, TakesTheBookFromTheConfigurationFileWhenNoArgumentIsGiven) {
  TempDirectory book;
  book.WriteLines("ZDT.CFG", {"GUIDE.TOC", "ignored"});
  book.WriteLines("GUIDE.TOC", {"x"});
  host::HeadlessBackend backend;
  ReaderState state(backend);
  // The blank argument trims to nothing, so the first line of ZDT.CFG names the book. Its .TOC is
  // cut off, and the four names below are built on the stem GUIDE.
  ASSERT_TRUE(FindBookFiles(state.files, "  ", ""));
  EXPECT_EQ(state.files.mainFile, book.Dir() + "GUIDE.TOC");
  EXPECT_EQ(state.files.moduleList, book.Dir() + "GUIDE.MFL");
  EXPECT_EQ(state.files.keywordFile, book.Dir() + "GUIDE.KYW");
  EXPECT_EQ(state.files.indexFile, book.Dir() + "GUIDE.IDX");
  EXPECT_EQ(state.files.bookDir, book.Dir());
}

TEST_F(FindBookFilesTest, FallsBackToTheBookZdt) {
  TempDirectory book;
  book.WriteLines("ZDT.TOC", {"x"});
  host::HeadlessBackend backend;
  ReaderState state(backend);
  ASSERT_TRUE(FindBookFiles(state.files, "", ""));
  EXPECT_EQ(state.files.mainFile, book.Dir() + "ZDT.TOC");
}

TEST_F(FindBookFilesTest, IgnoresTheExtensionOfTheArgumentAndTakesItsDirectory) {
  TempDirectory book;
  book.WriteLines("books/GUIDE.TOC", {"x"});
  host::HeadlessBackend backend;
  ReaderState state(backend);
  ASSERT_TRUE(FindBookFiles(state.files, " " + book.Dir() + "books\\GUIDE.XYZ ", ""));
  // The directory keeps the backslash as it was typed, although the file was written with a slash.
  EXPECT_EQ(state.files.bookDir, book.Dir() + "books\\");
  EXPECT_EQ(state.files.mainFile, book.Dir() + "books\\GUIDE.TOC");
}

TEST_F(FindBookFilesTest, CutsTheExtensionInTheLastComponentOnly) {
  EXPECT_EQ(DropExtension("./my.dir/GUIDE"), "./my.dir/GUIDE");
  EXPECT_EQ(DropExtension("../books/GUIDE.TOC"), "../books/GUIDE");
  // The cut is at the first dot after the last separator, so .A.B goes as a whole while the dot in
  // MY.DIR stays.
  EXPECT_EQ(DropExtension("C:\\MY.DIR\\GUIDE.A.B"), "C:\\MY.DIR\\GUIDE");
  EXPECT_EQ(DropExtension("GUIDE"), "GUIDE");
  TempDirectory book;
  book.WriteLines("my.dir/GUIDE.TOC", {"x"});
  host::HeadlessBackend backend;
  ReaderState state(backend);
  EXPECT_TRUE(FindBookFiles(state.files, "./my.dir/GUIDE", ""));
}

TEST_F(FindBookFilesTest, ReportsAMissingTableOfContentsWithoutWritingAnything) {
  TempDirectory book;
  host::HeadlessBackend backend;
  ReaderState state(backend);
  EXPECT_FALSE(FindBookFiles(state.files, "NOBOOK", ""));
  // The names are filled in even on failure. No directory was found for the book, so the bare name
  // remains.
  EXPECT_EQ(state.files.mainFile, "NOBOOK.TOC");
  EXPECT_TRUE(book.Files().empty());
  // The work directories would have been made here; FindBookFiles returns before it opens them.
  EXPECT_TRUE(stateHome_.Files().empty());
}

TEST_F(FindBookFilesTest, TakesTheProgramDirectoryFromZdtThenZdk) {
  TempDirectory book;
  book.WriteLines("ZDT.TOC", {"x"});
  book.WriteLines("prog/ZDT.HLP", {"help"});
  {
    // The blanks are trimmed and a separator is added, giving "prog/". As ZDT yields a directory,
    // ZDK is not consulted.
    ScopedEnv zdt("ZDT", (" " + book.Dir() + "prog ").c_str());
    ScopedEnv zdk("ZDK", "/elsewhere");
    host::HeadlessBackend backend;
    ReaderState state(backend);
    FindBookFiles(state.files, "", "");
    EXPECT_EQ(state.files.programDir, book.Dir() + "prog/");
    EXPECT_EQ(state.files.helpBook, book.Dir() + "prog/ZDT.HLP");
    // Not found anywhere: the bare name, looked for again when used.
    EXPECT_EQ(state.files.popupHelpFile, "ZDTPOP.HLP");
  }
  {
    ScopedEnv zdt("ZDT", nullptr);
    ScopedEnv zdk("ZDK", (book.Dir() + "prog/").c_str());
    host::HeadlessBackend backend;
    ReaderState state(backend);
    FindBookFiles(state.files, "", "");
    EXPECT_EQ(state.files.programDir, book.Dir() + "prog/");
  }
  {
    ScopedEnv zdt("ZDT", "/ignored");
    host::HeadlessBackend backend;
    ReaderState state(backend);
    // A directory passed in goes before both variables.
    FindBookFiles(state.files, "", book.Dir() + "prog/");
    EXPECT_EQ(state.files.programDir, book.Dir() + "prog/");
  }
}

TEST(FindBookFiles, FindsTheHelpFilesOfAnInstalledKitInShareZdk) {
  TempDirectory book;
  ScopedEnv temp("TEMP", nullptr);
  book.WriteLines("ZDT.TOC", {"x"});
  book.WriteLines("usr/share/zdk/ZDT.HLP", {"help"});
  book.WriteLines("usr/share/zdk/ZDTPOP.HLP", {"pop-up help"});
  book.WriteLines("usr/bin/ZDTPOP.HLP", {"beside the program comes first"});
  host::HeadlessBackend backend;
  ReaderState state(backend);
  FindBookFiles(state.files, "", book.Dir() + "usr/bin/");
  // Each help file is looked for on its own: ZDT.HLP is missing beside the program and comes from
  // the share folder, while ZDTPOP.HLP exists in both places and the program's folder wins.
  EXPECT_EQ(state.files.helpBook, book.Dir() + "usr/share/zdk/ZDT.HLP");
  EXPECT_EQ(state.files.popupHelpFile, book.Dir() + "usr/bin/ZDTPOP.HLP");
}

TEST_F(FindBookFilesTest, OpensTheKitsGuideWhenNoBookIsGivenOrFoundAndSaysSo) {
  TempDirectory here;  // the working directory: no ZDT.CFG, no ZDT.TOC
  TempDirectory kit(TempDirectory::kStay);
  const std::string bin = kit.Dir() + "usr/bin/";
  const std::string guide = bin + kit::kGuideFromPrograms;
  kit.WriteLines("usr/bin/zdt", {"the program"});
  {
    host::HeadlessBackend backend;
    ReaderState state(backend);
    EXPECT_FALSE(FindBookFiles(state.files, "", bin));  // no guide either
    EXPECT_EQ(state.files.mainFile, "ZDT.TOC");
  }
  kit.WriteLines("usr/share/doc/zdk/guide/ZDT.TOC", {"\x1bTGuide"});
  // Ties the kit's configured path to the folder written above, so a changed layout stops the test
  // here and not in the guide checks below.
  ASSERT_TRUE(common::FileReadable(guide + "ZDT.TOC")) << guide;
  {
    host::HeadlessBackend backend;
    ReaderState state(backend);
    ASSERT_TRUE(FindBookFiles(state.files, "", bin));
    EXPECT_EQ(state.files.bookDir, kit.Dir() + "usr/share/doc/zdk/guide/");
    EXPECT_EQ(state.files.mainFile, state.files.bookDir + "ZDT.TOC");
    EXPECT_EQ(state.files.guideNotice,
              "No book given or found: the kit's guide, " + state.files.bookDir);
  }
  {
    // A book named, on the command line or in ZDT.CFG, and missing is not
    // replaced by the guide.
    host::HeadlessBackend backend;
    ReaderState state(backend);
    // A name given skips the guide, even though the guide is now there to be found.
    EXPECT_FALSE(FindBookFiles(state.files, "MISSING", bin));
    here.WriteLines("ZDT.CFG", {"ALSO.TOC"});
    EXPECT_FALSE(FindBookFiles(state.files, "", bin));
    // Both failed calls used this same state, so a notice set by either would show.
    EXPECT_EQ(state.files.guideNotice, "");
  }
  {
    // A book in the working directory comes first.
    (void)std::remove(here.Path("ZDT.CFG").c_str());
    here.WriteLines("ZDT.TOC", {"here"});
    host::HeadlessBackend backend;
    ReaderState state(backend);
    // With ZDT.CFG removed no book is named, so the default ZDT is tried and found before the
    // guide is considered.
    ASSERT_TRUE(FindBookFiles(state.files, "", bin));
    EXPECT_EQ(state.files.bookDir, here.Dir());
    EXPECT_EQ(state.files.guideNotice, "");
  }
}

TEST_F(FindBookFilesTest, RefusesContentsThatLeadOutOfTheBooksDirectory) {
  TempDirectory elsewhere(TempDirectory::kStay);
  elsewhere.WriteLines("SECRET", {"the user's own"});
  TempDirectory book;
  ASSERT_EQ(symlink(elsewhere.Path("SECRET").c_str(), book.Path("ZDT.TOC").c_str()), 0);
  host::HeadlessBackend backend;
  ReaderState state(backend);
  // The link leads to a readable file, so the refusal comes from InBookTrees, which resolves it to
  // a place outside the book's directory.
  EXPECT_FALSE(FindBookFiles(state.files, "", ""));
  // The name recorded is that of the link, not of its target.
  EXPECT_EQ(state.files.mainFile, book.Dir() + "ZDT.TOC");
}

}  // namespace
}  // namespace zdt
