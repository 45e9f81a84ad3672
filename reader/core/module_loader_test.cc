#include "reader/core/module_loader.h"

#include <gtest/gtest.h>
#include <climits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "host/basic_text.h"
#include "host/file_tree.h"
#include "host/files.h"
#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/bookmarks.h"
#include "reader/toolkit/screen.h"
#include "tests/support/book_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Link;
using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::TempDirectory;
using test_support::WriteFile;

// TEMP is the book's directory (see work_files.h for where that puts the
// work files).
class LoadModuleTest : public ::testing::Test {
 protected:
  LoadModuleTest() {
    book_.WriteLines("ZDT.TOC", {"\x1bTThe Book", "contents"});
    FindBookFiles(state_.files, "", "");
  }
  int Load(const std::string& name) {
    std::string n = name;
    return LoadModule(state_, n);
  }
  std::string Line(int i) const { return host::RTrim(state_.document.Line(i)); }

  TempDirectory book_;
  ScopedEnv temp_{"TEMP", book_.Dir().c_str()};
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
};

TEST_F(LoadModuleTest, StoresTheWorkedExampleAndItsLinkRecord) {
  book_.WriteLines(
      "ZDT00001.ZDX",
      {"\x1bTIntro", "first", "See " + Link("ZDT00005.ZDX,12", "setting up") + " for details."});
  EXPECT_EQ(Load("ZDT00001.ZDX"), 2);
  EXPECT_EQ(state_.document.Line(2),
            host::PadRight("See \x11setting up\x10 for details.", kLineWidth));
  ASSERT_EQ(state_.document.LinkCount(), 1);
  const zdt::Link& link = state_.document.LinkAt(1);
  EXPECT_EQ(link.target, "ZDT00005.ZDX");
  EXPECT_EQ(link.line, 2);
  EXPECT_EQ(link.column, 5);
  EXPECT_EQ(link.targetLine, 12);
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT00001.ZDX");
  EXPECT_EQ(state_.moduleTitle, "Intro");
  EXPECT_EQ(state_.document.Line(3), host::Space(kLineWidth));
}

TEST_F(LoadModuleTest, QualifiesTheCallersNameInPlace) {
  book_.WriteLines("ZDT00001.ZDX", {"x"});
  std::string name = " zdt00001.zdx ";
  LoadModule(state_, name);
  EXPECT_EQ(name, book_.Dir() + "ZDT00001.ZDX");
  EXPECT_EQ(state_.moduleTitle, "The Book");  // no title line nor heading: the book's
}

TEST_F(LoadModuleTest, ScansSeveralLinksAndOddTargets) {
  book_.WriteLines("M.ZDX", {Link("A.ZDX,3", "a") + " and " + Link("b.zdx", "b") + Link(",7", "c") +
                             Link("C.ZDX,4,99", "d")});
  Load("M.ZDX");
  EXPECT_EQ(Line(1),
            "\x11"
            "a\x10 and \x11"
            "b\x10\x11"
            "c\x10\x11"
            "d\x10");
  ASSERT_EQ(state_.document.LinkCount(), 4);
  EXPECT_EQ(state_.document.LinkAt(1).column, 1);
  EXPECT_EQ(state_.document.LinkAt(2).column, 9);
  EXPECT_EQ(state_.document.LinkAt(2).target, "B.ZDX");
  EXPECT_EQ(state_.document.LinkAt(2).targetLine, 0);
  EXPECT_EQ(state_.document.LinkAt(3).target, ",7");  // a comma at position 1 is part of the name
  EXPECT_EQ(state_.document.LinkAt(3).targetLine, 0);
  EXPECT_EQ(state_.document.LinkAt(4).target, "C.ZDX");
  EXPECT_EQ(state_.document.LinkAt(4).targetLine, 4);
}

TEST_F(LoadModuleTest, CutsStrayTargetMarksAndEndsOnAStartWithoutTarget) {
  // A 0x16 without a start mark: everything up to it goes.
  book_.WriteLines("M.ZDX", {"junk\x16 text",
                             "\x16 x \x11"
                             "A.ZDX,1"});
  Load("M.ZDX");
  EXPECT_EQ(Line(1), " text");
  EXPECT_EQ(state_.document.LinkCount(), 0);
  // A start mark with no 0x16 after it while one stands before it: the scan
  // of that line ends and the stray bytes stay.
  EXPECT_EQ(Line(2),
            "\x16 x \x11"
            "A.ZDX,1");
}

TEST_F(LoadModuleTest, HandlesTabsFormFeedsHeadingsAndALoneEscape) {
  book_.WriteLines("M.ZDX", {"a\tb", "x\fy", "\x18Heading", "\x1b", "plain"});
  Load("M.ZDX");
  EXPECT_EQ(state_.document.LineCount(), 5);
  EXPECT_EQ(Line(1), "a      b");
  EXPECT_EQ(Line(2), "x y");
  EXPECT_EQ(Line(3), "Heading");
  EXPECT_EQ(state_.document.Colour(3), kHighlightFore);
  EXPECT_EQ(Line(4), "\x1b");
  EXPECT_EQ(state_.document.Colour(5), kTextFore);
}

TEST_F(LoadModuleTest, ObeysControlLines) {
  book_.WriteLines("M.ZDX", {"\x1bR5",
                             "\x1b"
                             "C4",
                             "\x1bP 3.6", "\x1b?OTHER.HLP", "\x1bLLIST.MFL",
                             "\x1bT  Title with blanks   ", "\x1bZunknown", "text"});
  Load("M.ZDX");
  EXPECT_EQ(state_.view.textTop, 5);
  EXPECT_EQ(state_.view.textRows, 16);
  EXPECT_EQ(state_.view.textLeft, 4);
  EXPECT_EQ(state_.view.textWidth, 73);
  EXPECT_EQ(state_.printerType, 4);
  EXPECT_EQ(state_.files.helpBook, "OTHER.HLP");
  EXPECT_EQ(state_.files.moduleList, "LIST.MFL");
  EXPECT_EQ(state_.moduleTitle, "  Title with blanks");
  EXPECT_EQ(state_.document.LineCount(), 1);
}

TEST_F(LoadModuleTest, IgnoresGeometryOutsideItsRangeAndResetsItForEveryLoad) {
  struct Case {
    std::string line;
    int top, rows, left, width;
  } cases[] = {
      {"\x1bR3", 3, 20, 2, 78},
      {"\x1bR10", 3, 20, 2, 78},
      {"\x1bR9", 9, 8, 2, 78},
      {"\x1b"
       "C30",
       3, 20, 2, 78},
      {"\x1b"
       "C0",
       3, 20, 2, 78},
      {"\x1b"
       "C0.3",
       3, 20, 2, 78},
      {"\x1b"
       "C29",
       3, 20, 29, 23},
      {"\x1b"
       "C1",
       3, 20, 1, 79},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "G" + std::to_string(++n) + ".ZDX";
    book_.WriteLines(name, {c.line, "x"});
    Load(name);
    EXPECT_EQ(state_.view.textTop, c.top) << c.line;
    EXPECT_EQ(state_.view.textRows, c.rows) << c.line;
    EXPECT_EQ(state_.view.textLeft, c.left) << c.line;
    EXPECT_EQ(state_.view.textWidth, c.width) << c.line;
  }
}

TEST_F(LoadModuleTest, KeepsTheFirstFiveOfSevenAboutLines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 7; ++i)
    lines.push_back(
        "\x1b"
        "AAbout " +
        std::to_string(i));
  lines.push_back("text");
  book_.WriteLines("M.ZDX", lines);
  // A count left by an earlier file: the first About line of a new file must start again at 1
  // rather than go on at 4.
  state_.aboutCount = 3;
  Load("M.ZDX");
  EXPECT_EQ(state_.aboutCount, 5);
  EXPECT_EQ(state_.aboutLines[1], host::PadRight("About 1", kAboutLineWidth));
  EXPECT_EQ(state_.aboutLines[5], host::PadRight("About 5", kAboutLineWidth));
  // A file without About lines leaves them as they are.
  book_.WriteLines("N.ZDX", {"text"});
  Load("N.ZDX");
  EXPECT_EQ(state_.aboutCount, 5);
}

TEST_F(LoadModuleTest, MovesTheBookmarksWithATempDirectoryLineAndKeepsTheRunsOwnFiles) {
  const std::string history = state_.files.historyFile;
  ASSERT_EQ(mkdir(book_.Path("work").c_str(), 0700), 0);
  book_.WriteLines("M.ZDX", {"\x1bU " + book_.Dir() + "work ", "x"});
  Load("M.ZDX");
  EXPECT_EQ(state_.files.tempDir, book_.Dir() + "work/");
  EXPECT_EQ(state_.files.bookmarkFile, book_.Dir() + "work/{ZDT}BKM.TMP");
  EXPECT_EQ(state_.files.historyFile, history);
  EXPECT_NE(ReadFile(history).find("M.ZDX"), std::string::npos);
}

TEST_F(LoadModuleTest, ATempDirectoryLineNamingADirectoryNotTheUsersOwnIsIgnored) {
  // A book may not choose where the user's files go: only a directory of
  // the user's own that no one else can write to takes the bookmarks.
  const std::string before = state_.files.bookmarkFile;
  ASSERT_EQ(mkdir(book_.Path("open").c_str(), 0700), 0);
  ASSERT_EQ(chmod(book_.Path("open").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(book_.Path("theirs").c_str(), 0700), 0);
  std::vector<std::string> refused = {book_.Dir() + "open", book_.Dir() + "missing", "/tmp",
                                      book_.Dir() + "ZDT.TOC"};
  if (geteuid() == 0 && chown(book_.Path("theirs").c_str(), 65534, 65534) == 0)
    refused.push_back(book_.Dir() + "theirs");
  for (const std::string& directory : refused) {
    SCOPED_TRACE(directory);
    book_.WriteLines("M.ZDX", {"\x1bU" + directory, "x"});
    state_.currentFile.clear();
    Load("M.ZDX");
    EXPECT_EQ(state_.files.bookmarkFile, before);
  }
}

TEST_F(LoadModuleTest, ResolvesLinksAgainstALinkDirectory) {
  book_.WriteLines("M.ZDX", {Link("A.ZDX", "before"),
                             "\x1b"
                             "D pics",
                             Link("P.PCX,1", "pic"), Link("{ZDT}BKM.TMP", "marks")});
  Load("M.ZDX");
  ASSERT_EQ(state_.document.LinkCount(), 3);
  EXPECT_EQ(state_.document.LinkAt(1).target, "A.ZDX");
  EXPECT_EQ(state_.document.LinkAt(2).target, "PICS/P.PCX");
  EXPECT_EQ(state_.document.LinkAt(3).target, state_.files.bookmarkFile);
}

TEST_F(LoadModuleTest, ScansTheFirst8192BytesOfAHugeLineForLinks) {
  // No book line comes near this; a file of such lines must still load at
  // once, so the scan stops there.
  std::string line = Link("A.ZDX,2", "near");
  while (line.size() < 8192) line += "\x11T\x16x\x10";
  line += Link("FAR.ZDX", "far");
  book_.WriteLines("M.ZDX", std::vector<std::string>(1024, line));
  EXPECT_EQ(Load("M.ZDX"), 1024);
  // The links whose start marks stand in the line's 90 characters.
  EXPECT_EQ(state_.document.LinkCount(), 1024 * 29);
  EXPECT_EQ(state_.document.LinkAt(1).target, "A.ZDX");
  EXPECT_EQ(state_.document.LinkAt(1).targetLine, 2);
  for (int k = 1; k <= state_.document.LinkCount(); ++k)
    ASSERT_NE(state_.document.LinkAt(k).target, "FAR.ZDX");
  EXPECT_EQ(Line(1).substr(0, 6), "\x11near\x10");
}

TEST_F(LoadModuleTest, ReadsALineOfAnyLengthInBoundedMemory) {
  // Forty megabytes without a line end, then a second line: the first keeps
  // what the loader can use of it.
  {
    host::TextOutput out(book_.Path("ONE.ZDX"));
    out.Write(Link("A.ZDX", "start"));
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 40; ++i) out.Write(block);
    out.WriteLine();
    out.WriteLine("second");
    out.Close();
  }
  EXPECT_EQ(Load("ONE.ZDX"), 2);
  EXPECT_EQ(state_.document.Line(1),
            host::PadRight("\x11start\x10" + std::string(83, 'x'), kLineWidth));
  EXPECT_EQ(Line(2), "second");
  EXPECT_EQ(state_.document.LinkCount(), 1);
}

// Reading the device would never end, and opening a pipe that nobody writes to would block, so
// both must be refused before any reading starts. The return value 1 is the line count of the
// document that stays.
TEST_F(LoadModuleTest, DevicesAndFifosAreModulesNotFound) {
  book_.WriteLines("M.ZDX", {"one"});
  Load("M.ZDX");
  ASSERT_EQ(symlink("/dev/zero", book_.Path("ZERO.ZDX").c_str()), 0);
  ASSERT_EQ(mkfifo(book_.Path("PIPE.ZDX").c_str(), 0600), 0);
  for (const std::string name : {"ZERO.ZDX", "PIPE.ZDX"}) {
    backend_.Code(key::kEnter);  // the message's OK
    EXPECT_EQ(Load(name), 1);
    // The message box took the Enter.
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_NE(state_.ui.screen.RowText(11).find("Module ("), std::string::npos);
    EXPECT_EQ(state_.currentFile, book_.Dir() + "M.ZDX");
    EXPECT_EQ(Line(1), "one");
  }
}

// A directory beside the book's, not inside it (TEMP, the book's directory
// in these tests, would otherwise hold it).
class OutsideDirectory {
 public:
  OutsideDirectory() {
    ScopedEnv noTemp("TEMP", nullptr);
    dir_.emplace(TempDirectory::kStay);
  }
  TempDirectory& operator*() { return *dir_; }
  TempDirectory* operator->() { return &*dir_; }

 private:
  std::optional<TempDirectory> dir_;
};

TEST_F(LoadModuleTest, AFileTheBookNamesOutsideItsTreeIsNotFound) {
  OutsideDirectory outsideDirectory;
  TempDirectory& outside = *outsideDirectory;
  outside.WriteLines("SECRET", {"\x1bTSecret", "the user's own"});
  ASSERT_EQ(symlink(outside.Path("SECRET").c_str(), book_.Path("ZDT00002.ZDX").c_str()), 0);
  ASSERT_EQ(symlink(outside.Dir().c_str(), book_.Path("AWAY").c_str()), 0);
  book_.WriteLines("M.ZDX", {"\x1b?" + outside.Path("SECRET"), "\x1bL" + outside.Path("SECRET"),
                             "shown"});
  book_.WriteLines("SUB/INSIDE.ZDX", {"\x1bTInside", "inside"});
  Load("M.ZDX");
  const std::string relative = "../" + outside.Dir().substr(outside.Dir().rfind('/', outside.Dir().size() - 2) + 1) + "SECRET";
  // A link in the book to a planted link, through a linked directory, up
  // out of the tree, and the help book a control line names: each is not
  // found, and the document stays.
  for (const std::string& name : {std::string("ZDT00002.ZDX"), std::string("AWAY/SECRET"),
                                  relative, state_.files.helpBook}) {
    SCOPED_TRACE(name);
    backend_.Code(key::kEnter);  // OK to the message
    Load(name);
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_NE(state_.ui.screen.RowText(11).find(") not found"), std::string::npos);
    EXPECT_EQ(state_.currentFile, book_.Dir() + "M.ZDX");
    EXPECT_EQ(Line(1), "shown");
  }
  // The module list a control line names is not read for the keyword files.
  EXPECT_TRUE(KeywordContinuationFiles(state_).empty());
  // Inside the tree, ".." and all, a file is found.
  EXPECT_EQ(Load("SUB/../SUB/INSIDE.ZDX"), 1);
  EXPECT_EQ(state_.moduleTitle, "Inside");
}

TEST_F(LoadModuleTest, APlaceShownAlreadyOrABookmarkIntoAnotherBookIsOpened) {
  // The user's own lists may lead into another book read with the same
  // work directory, and Esc returns to a place such a link led to.
  OutsideDirectory otherDirectory;
  TempDirectory& other = *otherDirectory;
  other.WriteLines("ZDT00003.ZDX", {"\x1bTElsewhere", "there"});
  const std::string there = host::UCase(other.Path("ZDT00003.ZDX"));
  book_.WriteLines("{ZDT}BKM.TMP", {"\x1bTBookmarks", Link(there + ",1", "  Elsewhere ")});
  Load(state_.files.bookmarkFile);
  Load(there);
  EXPECT_EQ(state_.moduleTitle, "Elsewhere");
  book_.WriteLines("M.ZDX", {"here"});
  state_.backStack.Push(Place{state_.currentFile, 1, 1});
  Load("M.ZDX");
  Load(there);
  EXPECT_EQ(state_.moduleTitle, "Elsewhere");
  // The same file named by a module of this book is not found.
  state_.backStack.Clear();
  Load("M.ZDX");
  backend_.Code(key::kEnter);
  Load(there);
  EXPECT_EQ(state_.currentFile, book_.Dir() + "M.ZDX");
}

TEST_F(LoadModuleTest, AFileThatFailsAsItIsReadIsReportedAndTheDocumentStays) {
  // /proc/self/mem is a regular file of length 0 that reads as EIO.
  book_.WriteLines("M.ZDX", {"shown"});
  Load("M.ZDX");
  state_.files.bookDir = "/proc/self/";
  state_.files.bookTrees = {host::RealDirectory("/proc/self/")};
  backend_.Code(key::kEnter);
  Load("mem");
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_NE(state_.ui.screen.RowText(11).find("Module (/proc/self/MEM) cannot be read"),
            std::string::npos)
      << state_.ui.screen.RowText(11);
  EXPECT_EQ(state_.currentFile, book_.Dir() + "M.ZDX");
  EXPECT_EQ(Line(1), "shown");
}

TEST_F(LoadModuleTest, ABookmarkWithACraftedTargetLineIsWrittenBack) {
  // The merge with entries added meanwhile compares target lines: one far
  // beyond any integer must not overflow.
  const std::string crafted = Link("A.ZDX,240000000000000000000", "  crafted ");
  book_.WriteLines("{ZDT}BKM.TMP", {"\x1bTBookmarks", crafted});
  Load("{ZDT}BKM.TMP");
  ASSERT_EQ(state_.currentFile, state_.files.bookmarkFile);
  book_.WriteLines("{ZDT}BKM.TMP", {"\x1bTBookmarks", crafted, Link("B.ZDX,2", "  added ")});
  book_.WriteLines("ZDT00001.ZDX", {"x"});
  Load("ZDT00001.ZDX");
  const std::string marks = book_.Read("{ZDT}BKM.TMP");
  EXPECT_NE(marks.find("  crafted "), std::string::npos);
  EXPECT_NE(marks.find("  added "), std::string::npos);
}

TEST(NumberOf, RoundsAndHoldsCraftedNumbersToTheRangeOfInt) {
  EXPECT_EQ(NumberOf(" 12"), 12);
  EXPECT_EQ(NumberOf("2.5"), 2);
  EXPECT_EQ(NumberOf("240000000000000000000"), INT_MAX);
  EXPECT_EQ(NumberOf("-240000000000000000000"), INT_MIN);
  EXPECT_EQ(NumberOf("81111111111111111111111"), INT_MAX);
  EXPECT_EQ(NumberOf(""), 0);
}

TEST_F(LoadModuleTest, WritesTheNotepadOrTheBookmarksBackBeforeAnyLoad) {
  // Leaving the notepad writes it, even when the file asked for is missing.
  state_.currentFile = state_.files.notepadFile;
  state_.moduleTitle = "Notepad";
  state_.document.Clear();
  state_.document.AppendLine("typed here");
  backend_.Code(key::kEnter);  // OK to "Module (...) not found"
  Load("MISSING.ZDX");
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(state_.currentFile, state_.files.notepadFile);
  EXPECT_NE(ReadFile(state_.files.notepadFile).find("typed here"), std::string::npos);
  // The bookmark list is written with its links; a line deleted from the
  // document is gone from the file.
  book_.WriteLines("{ZDT}BKM.TMP",
                   {"\x1bTBookmarks", Link("A.ZDX,3", "  first "), Link("B.ZDX,4", "  second ")});
  Load("{ZDT}BKM.TMP");
  ASSERT_EQ(state_.currentFile, state_.files.bookmarkFile);
  state_.document.DeleteLine(1);
  ASSERT_EQ(state_.document.LinkCount(), 1);
  book_.WriteLines("ZDT00001.ZDX", {"x"});
  Load("ZDT00001.ZDX");
  const std::string marks = book_.Read("{ZDT}BKM.TMP");
  EXPECT_EQ(marks.find("A.ZDX"), std::string::npos);
  EXPECT_NE(marks.find("\x11" + host::UCase(book_.Dir()) + "B.ZDX,4,1\x16  second \x10"),
            std::string::npos);
}

TEST_F(LoadModuleTest, ShowsTenBlankLinesForAModuleOfOnlyControlLines) {
  book_.WriteLines("M.ZDX", {"\x1bTOnly control",
                             "\x1b"
                             "A about"});
  EXPECT_EQ(Load("M.ZDX"), 10);
  EXPECT_EQ(state_.document.LinkCount(), 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(state_.document.Line(i), host::Space(kLineWidth));
    EXPECT_EQ(state_.document.Colour(i), 0);
  }
  EXPECT_EQ(state_.document.Line(11), host::Space(kLineWidth));
}

TEST_F(LoadModuleTest, ReadsEveryLineAndEveryLinkOfALongModule) {
  // 10,000 lines, every second with a link to a line of its own number.
  std::vector<std::string> lines;
  for (int i = 1; i <= 10000; ++i)
    lines.push_back(
        "line " + std::to_string(i) +
        (i % 2 == 0 ? " " + Link("T.ZDX," + std::to_string(i), "to " + std::to_string(i)) : ""));
  book_.WriteLines("M.ZDX", lines);
  EXPECT_EQ(Load("M.ZDX"), 10000);
  ASSERT_EQ(state_.document.LinkCount(), 5000);
  EXPECT_EQ(Line(10000), "line 10000 \x11to 10000\x10");
  const zdt::Link& last = state_.document.LinkAt(5000);
  EXPECT_EQ(last.line, 10000);
  EXPECT_EQ(last.column, 12);
  EXPECT_EQ(last.targetLine, 10000);
  EXPECT_EQ(state_.document.LinkAtColumn(10000, 14), 5000);
  EXPECT_EQ(state_.document.LinkAtColumn(2050, 11), 1025);
  EXPECT_TRUE(state_.document.Consistent());

  // Many links in few lines: every link whose start mark is on the line.
  std::vector<std::string> dense(5);
  for (int i = 0; i < 1025; ++i) dense[i / 205] += Link("B.ZDX,2", "");
  book_.WriteLines("N.ZDX", dense);
  EXPECT_EQ(Load("N.ZDX"), 5);
  EXPECT_EQ(state_.document.LinkCount(), 5 * 45);
  EXPECT_EQ(state_.document.LinkAt(5 * 45).line, 5);
  EXPECT_EQ(Line(5).substr(0, 6), "\x11\x10\x11\x10\x11\x10");
}

TEST_F(LoadModuleTest, RefusesAModuleLargerThanTheMemoryGuard) {
  book_.WriteLines("M.ZDX", {"\x1bTShown", "shown"});
  Load("M.ZDX");
  // A sparse file: its size is what counts, and none of it is read.
  book_.Write("HUGE.ZDX", "x");
  ASSERT_EQ(truncate((book_.Dir() + "HUGE.ZDX").c_str(), kMaxModuleBytes + 1), 0);
  backend_.Code(key::kEnter);  // the message's OK
  EXPECT_EQ(Load("HUGE.ZDX"), 1);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(state_.currentFile, book_.Dir() + "M.ZDX");
  EXPECT_EQ(state_.moduleTitle, "Shown");
  EXPECT_EQ(Line(1), "shown");
}

TEST_F(LoadModuleTest, AModuleWithoutATitleLineIsTitledByItsFirstHeadingElseTheBooks) {
  book_.WriteLines("A.ZDX", {"text", "\x18  Second " + Link("X.ZDX", "part") + " ", "\x18Third"});
  Load("A.ZDX");
  EXPECT_EQ(state_.moduleTitle, "Second part");
  // The history and a new bookmark know it by that title too.
  EXPECT_NE(ReadFile(state_.files.historyFile).find("A.ZDX,1\x16Second part\x10"), std::string::npos);
  AddBookmark(state_);
  EXPECT_NE(ReadFile(state_.files.bookmarkFile).find("A.ZDX,1\x16  Second part \x10"),
            std::string::npos);
  book_.WriteLines("B.ZDX", {"no heading"});
  Load("B.ZDX");
  EXPECT_EQ(state_.moduleTitle, "The Book");
  // A title line, even an empty one, is the title.
  book_.WriteLines("C.ZDX", {"\x18Heading", "\x1bT"});
  Load("C.ZDX");
  EXPECT_EQ(state_.moduleTitle, book_.Dir() + "C.ZDX");
}

TEST_F(LoadModuleTest, ReadsTheContentsWithTheirContinuationFilesAsOneDocument) {
  // Each full file of 513 entries is followed by the next, as the builder
  // writes them; an older file past a shorter one is not read.
  auto entries = [](int from, int count) {
    std::vector<std::string> lines;
    for (int i = from; i < from + count; ++i)
      lines.push_back(
          Link("ZDT" + std::to_string(10000 + i) + ".ZDX,1", "Heading " + std::to_string(i)));
    return lines;
  };
  std::vector<std::string> first = {"\x1bTBig", "   Table of contents", ""};
  for (const std::string& line : entries(1, 513)) first.push_back(line);
  book_.WriteLines("ZDT.TOC", first);
  std::vector<std::string> second = {"\x1bTBig", "   Table of contents (continued)", ""};
  for (const std::string& line : entries(514, 513)) second.push_back(line);
  book_.WriteLines("{ZDT}1.TOC", second);
  std::vector<std::string> third = {"\x1bTBig", "   Table of contents (continued)", ""};
  for (const std::string& line : entries(1027, 474)) third.push_back(line);
  book_.WriteLines("{ZDT}2.TOC", third);
  book_.WriteLines("{ZDT}3.TOC", {"\x1bTOld", Link("OLD.ZDX", "stale")});
  Load("ZDT.TOC");
  EXPECT_EQ(state_.moduleTitle, "Big");
  ASSERT_EQ(state_.document.LinkCount(), 1500);
  EXPECT_EQ(state_.document.LineCount(), 1500 + 3 * 2);
  EXPECT_EQ(Line(1500 + 3 * 2), "\x11Heading 1500\x10");
  EXPECT_EQ(state_.document.LinkAt(1500).target, "ZDT11500.ZDX");
  EXPECT_EQ(state_.documentParts,
            (std::vector<std::string>{book_.Dir() + "{ZDT}1.TOC", book_.Dir() + "{ZDT}2.TOC"}));
}

TEST_F(LoadModuleTest, ReadsTheKeywordIndexWithTheKeywordFilesThatFollowIt) {
  book_.WriteLines("ZDT.MFL", {"ZDT.TOC", "ZDT00001.ZDX", "ZDT.KYW", "ZDT1.KYW", "ZDT2.KYW"});
  book_.WriteLines("ZDT.KYW", {"\x1bTKeyword Index", Link("ZDT00001.ZDX,1", "apple")});
  book_.WriteLines("ZDT1.KYW", {"\x1bTKeyword Index (continued)", Link("ZDT00001.ZDX,2", "pear")});
  book_.WriteLines("ZDT2.KYW", {"\x1bTKeyword Index (continued)", Link("ZDT00001.ZDX,3", "plum")});
  Load("ZDT.KYW");
  EXPECT_EQ(state_.moduleTitle, "Keyword Index");
  ASSERT_EQ(state_.document.LineCount(), 3);
  EXPECT_EQ(Line(3), "\x11plum\x10");
  EXPECT_EQ(state_.document.LinkAt(3).line, 3);
  EXPECT_EQ(state_.document.LinkAt(3).targetLine, 3);
}

TEST_F(LoadModuleTest, LeavesTheDocumentWhenTheFileIsMissingOrAlreadyShown) {
  book_.WriteLines("M.ZDX", {"one"});
  Load("M.ZDX");
  state_.view.cursorLine = 1;
  state_.document.SetLine(1, "edited");
  EXPECT_EQ(Load("m.zdx"), 1);
  EXPECT_EQ(Line(1), "edited");
  backend_.Code(key::kEnter);  // the message's OK
  EXPECT_EQ(Load("GONE.ZDX"), 1);
  EXPECT_EQ(state_.currentFile, book_.Dir() + "M.ZDX");
  EXPECT_EQ(Line(1), "edited");
}

TEST_F(LoadModuleTest, AlwaysReadsTheSearchResultsAgain) {
  WriteFile(state_.files.resultsFile, "result\r\n");
  Load("{ZDT}SRC.TMP");
  EXPECT_EQ(state_.currentFile, state_.files.resultsFile);
  state_.document.SetLine(1, "edited");
  Load("{ZDT}SRC.TMP");
  EXPECT_EQ(Line(1), "result");
}

TEST_F(LoadModuleTest, AppendsEveryLoadToTheHistoryButNotTheHistoryItself) {
  book_.WriteLines("ZDT00003.ZDX", {"\x1bTInstallation", "x"});
  Load("ZDT00003.ZDX");
  Load("ZDT.TOC");
  Load("ZDT00003.ZDX");
  const std::string history = ReadFile(state_.files.historyFile);
  const std::string module = "\x11" + book_.Dir() + "ZDT00003.ZDX,1\x16Installation\x10\r\n";
  EXPECT_EQ(history, module + "\x11" + book_.Dir() + "ZDT.TOC,1\x16The Book\x10\r\n" + module);
  Load("{ZDT}HST.TMP");
  EXPECT_EQ(state_.currentFile, state_.files.historyFile);
  EXPECT_EQ(ReadFile(state_.files.historyFile), history);
}

TEST_F(LoadModuleTest, SurvivesArbitraryBytes) {
  // Lines built mostly from the bytes that mean something to the loader.
  const char alphabet[] = {'\x11', '\x16', '\x10', '\x1b', '\x18', '\t',   '\f', ',',
                           'R',    'C',    'T',    'A',    'D',    'P',    '1',  '9',
                           '-',    '.',    ' ',    'x',    '\0',   '\xff', '\r', '\n'};
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int file = 0; file < 200; ++file) {
    std::string bytes;
    const int length = static_cast<int>(next() % 3000);
    for (int i = 0; i < length; ++i) bytes += alphabet[next() % sizeof alphabet];
    const std::string name = "R" + std::to_string(file) + ".ZDX";
    book_.Write(name, bytes);
    const int lines = Load(name);
    ASSERT_GE(lines, 1);
    ASSERT_TRUE(state_.document.Consistent());
    for (int k = 1; k <= state_.document.LinkCount(); ++k) {
      ASSERT_GE(state_.document.LinkAt(k).line, 1);
      ASSERT_LE(state_.document.LinkAt(k).line, lines);
      ASSERT_GE(state_.document.LinkAt(k).column, 1);
    }
    for (int i = 1; i <= lines; ++i) ASSERT_EQ(state_.document.Line(i).size(), size_t{kLineWidth});
    ASSERT_GE(state_.view.textTop, 3);
    ASSERT_LE(state_.view.textTop + state_.view.textRows, 22 + 1);
    ASSERT_GE(state_.view.textLeft, 1);
    ASSERT_LE(state_.view.textLeft + state_.view.textWidth, 80);
  }
}

TEST(QualifyFileName, MapsWorkFilesAndTheHelpBookAndAvoidsDoublingTheBookDirectory) {
  host::HeadlessBackend backend;
  ReaderState state(backend);
  state.files.bookDir = "/books/guide/";
  state.files.tempDir = "/tmp/w/";
  RebuildWorkFileNames(state.files);
  state.files.helpBook = "/opt/zdt/ZDT.HLP";
  EXPECT_EQ(QualifyFileName(state.files, " zdt00001.zdx "), "/books/guide/ZDT00001.ZDX");
  EXPECT_EQ(QualifyFileName(state.files, "/books/guide/ZDT00001.ZDX"), "/books/guide/ZDT00001.ZDX");
  EXPECT_EQ(QualifyFileName(state.files, "sub/pic.pcx"), "/books/guide/SUB/PIC.PCX");
  EXPECT_EQ(QualifyFileName(state.files, "{ZDT}HST.TMP"), "/tmp/w/{ZDT}HST.TMP");
  EXPECT_EQ(QualifyFileName(state.files, "C:\\OLD\\{ZDT}BKM.TMP"), "C:\\OLD\\{ZDT}BKM.TMP");
  // A name from the root is complete, as one with a drive is: a bookmark
  // into another book leads there.  A work file is still the one of this
  // run, and a name in the book's directory is written as the book's are.
  EXPECT_EQ(QualifyFileName(state.files, "/BOOKS/OTHER/ZDT00002.ZDX"), "/BOOKS/OTHER/ZDT00002.ZDX");
  EXPECT_EQ(QualifyFileName(state.files, "\\old\\{ZDT}BKM.TMP"), "/tmp/w/{ZDT}BKM.TMP");
  EXPECT_EQ(QualifyFileName(state.files, "/BOOKS/GUIDE/ZDT00001.ZDX"), "/books/guide/ZDT00001.ZDX");
  EXPECT_EQ(QualifyFileName(state.files, "ZDT.HLP"), "/opt/zdt/ZDT.HLP");
  EXPECT_EQ(QualifyFileName(state.files, "{zdt}hst.tmp"), "/books/guide/{ZDT}HST.TMP");
}

TEST(StripMarkup, RemovesMarksAndRawTargets) {
  EXPECT_EQ(StripMarkup("See \x11setting up\x10 now"), "See setting up now");
  EXPECT_EQ(StripMarkup("See \x11ZDT00005.ZDX,12\x16setting up\x10 and \x11"
                        "A,1\x16"
                        "b\x10."),
            "See setting up and b.");
  EXPECT_EQ(StripMarkup("no marks"), "no marks");
  EXPECT_EQ(StripMarkup("\x10\x10x\x11"), "x");
  // A 0x16 before the first start mark: every start mark goes alone.
  EXPECT_EQ(StripMarkup(std::string("a\x16") + "b\x11" + "c\x11" + "d\x16" + "e"),
            std::string("a\x16") + "bcd\x16" + "e");
}

// The loader's and the stripper's passes as written out step by step: the
// fast forms must give the same lines and the same link columns.
std::string LiteralStripMarkup(std::string line) {
  long s;
  while ((s = host::InStr(line, "\x11")) > 0) {
    const long m = host::InStr(line, "\x16");
    // Cuts from the start mark to the 0x16. When that is absent (0) or stands earlier, max picks s
    // and only the mark goes. For x, 0x11, A, 0x16, b the positions are 2 and 4, which leaves
    // "xb". Each pass removes a start mark, so the loop ends.
    line = host::Left(line, s - 1) + host::Mid(line, std::max(s, m) + 1);
  }
  std::string out;
  for (char c : line)
    if (c != '\x10') out += c;
  return out;
}

std::string LiteralScanLinks(std::string line, std::vector<int>& columns) {
  long p = 0;
  while (host::InStr(line, "\x16") > 0) {
    const long s = host::InStr(p + 1, line, "\x11");
    const long m = s == 0 ? host::InStr(line, "\x16") : host::InStr(s + 1, line, "\x16");
    if (s > 0 && m == 0) break;  // a start mark with no target end: the scan ends
    if (s > 0 && s < m) columns.push_back(static_cast<int>(s));
    line = host::Left(line, s) + host::Mid(line, m + 1);
    p = s;
  }
  return line;
}

TEST(StripMarkup, AgreesWithTheStepByStepFormsOnArbitraryLines) {
  host::HeadlessBackend backend;
  ReaderState state(backend);
  const char alphabet[] = {'\x11', '\x16', '\x10', ',', '1', 'a', ' '};
  unsigned seed = 777;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    const int length = static_cast<int>(next() % 40);
    for (int i = 0; i < length; ++i) line += alphabet[next() % sizeof alphabet];
    ASSERT_EQ(StripMarkup(line), LiteralStripMarkup(line)) << round;
    std::vector<int> columns;
    const std::string expected = LiteralScanLinks(line, columns);
    std::vector<zdt::Link> links;
    ASSERT_EQ(ScanLinks(state.files, line, 1, "", links), expected) << round;
    ASSERT_EQ(links.size(), columns.size()) << round;
    for (size_t k = 0; k < links.size(); ++k) ASSERT_EQ(links[k].column, columns[k]) << round;
  }
}

// Cutting one mark at a time would copy the rest of this five-million-byte line a million times.
// The scan limit of LoadModule does not apply here: every link must be stripped.
TEST(StripMarkup, TakesALongLineOfMarksInOnePass) {
  std::string line;
  for (int i = 0; i < 1000000; ++i) line += "\x11T\x16x\x10";
  EXPECT_EQ(StripMarkup(line), std::string(1000000, 'x'));
}

}  // namespace
}  // namespace zdt
