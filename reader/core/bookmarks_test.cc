/*
 * Checks how a bookmark is appended and how a list is written back with its links, comparing real
 * files in a temporary directory with the expected bytes. A typical case writes a file, loads it
 * into state_, changes the document or the view, then calls AddBookmark or SaveWithLinks and reads
 * the file again. For the merging cases the order matters: loading the list records the lines that
 * SaveWithLinks later compares with the file, so the load must come before another reader's
 * change.
 */
#include "reader/core/bookmarks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/list_editing.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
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

// TEMP is the book's directory: the bookmark file stands there, the run's
// own work files in the run's directory inside it.
class Bookmarks : public ::testing::Test {
 protected:
  // TEMP already points at book_ when this body runs, because the members are initialized first.
  // The contents file is written before FindBookFiles looks for the book.
  Bookmarks() {
    book_.WriteLines("ZDT.TOC", {"\x1bTThe Book", "contents"});
    FindBookFiles(state_.files, "", "");
    StartScreen(state_.ui);
  }
  // The loader gets a local copy, so a field of state_ passed as name is not the very string
  // LoadModule works on.
  void Load(const std::string& name) {
    std::string n = name;
    LoadModule(state_, n);
  }
  std::string Hint() const { return host::RTrim(state_.ui.screen.RowText(25)); }
  // The directory is put in capitals as well, since AddBookmark applies UCase to the whole of
  // currentFile.
  std::string Upper(const std::string& name) const { return host::UCase(book_.Dir() + name); }

  // The order of these members counts: temp_ reads book_.Dir() and state_ is built on backend_, so
  // each must stand after the one it uses.
  TempDirectory book_;
  ScopedEnv temp_{"TEMP", book_.Dir().c_str()};
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
};

TEST_F(Bookmarks, TheWorkedExampleInTheHistoryAndTheBookmarks) {
  std::vector<std::string> lines = {"\x1bTInstallation"};
  lines.resize(21, "text");
  book_.WriteLines("ZDT00003.ZDX", lines);
  Load("ZDT00003.ZDX");
  state_.view.cursorLine = 14;
  AddBookmark(state_);
  EXPECT_EQ(ReadFile(state_.files.historyFile),
            "\x11" + book_.Dir() + "ZDT00003.ZDX,1\x16Installation\x10\r\n");
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"),
            "\x11" + Upper("ZDT00003.ZDX") + ",14\x16  Installation \x10\r\n");
  EXPECT_EQ(Hint(), "A bookmark has been created for this module");
}

TEST_F(Bookmarks, ALongTitleIsCutToSixtyAndTwiceGivesTwoEntries) {
  const std::string title = host::RepeatChar(70, 'T');
  book_.WriteLines("ZDT00004.ZDX", {"\x1bT" + title, "x"});
  Load("ZDT00004.ZDX");
  state_.moduleTitle = title;  // the loader cuts titles to the window's width
  // The document has only one line; AddBookmark writes the view's number as it stands, without
  // comparing it with the document.
  state_.view.cursorLine = 37;
  AddBookmark(state_);
  AddBookmark(state_);
  const std::string entry =
      "\x11" + Upper("ZDT00004.ZDX") + ",37\x16  " + host::RepeatChar(60, 'T') + " \x10\r\n";
  // The file is opened for appending and not searched for an equal entry, so the second call adds
  // the same bytes again.
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), entry + entry);
}

TEST_F(Bookmarks, ABookmarkFileThatCannotBeOpenedIsReported) {
  state_.files.bookmarkFile = book_.Dir() + "missing/{ZDT}BKM.TMP";
  bool seen = false;
  // The box is gone once AddBookmark returns, so its text is checked at the moment it takes the
  // key.
  backend_.OnKeyTaken([&](const host::DosKey&) {
    seen = true;
    EXPECT_NE(state_.ui.screen.RowText(11).find("Error writing to " + state_.files.bookmarkFile),
              std::string::npos);
  });
  // The key is queued before the call because the message box waits for one inside AddBookmark.
  backend_.Code(key::kEnter);
  AddBookmark(state_);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(backend_.ScriptDone());
  // AddBookmark returns after the message, before it would put the success hint.
  EXPECT_EQ(Hint(), "");
}

TEST_F(Bookmarks, SavedListsKeepTheirLinksAndATitleLineWhereTheLoaderWantsOne) {
  // The empty line and the plain text hold no start mark, so neither comes back from
  // SaveWithLinks.
  book_.WriteLines("{ZDT}BKM.TMP",
                   {"\x11zdt00001.zdx,14\x16  One \x10", "", "plain text",
                    "before \x11"
                    "ZDT00002.ZDX\x16two\x10 after \x11ZDT00003.ZDX,2\x16three\x10 end"});
  Load(state_.files.bookmarkFile);
  // The start mark inside the title is there to be stripped: the title line must read "Bookmarks".
  state_.moduleTitle = "Book\x11marks";
  // The bookmark file keeps full names, shared as it is by every book.
  const std::string expected = "\x11" + Upper("ZDT00001.ZDX") +
                               ",14,1\x16  One \x10\r\n"
                               "before \x11" +
                               Upper("ZDT00002.ZDX") + ",0,8\x16two\x10 after \x11" +
                               Upper("ZDT00003.ZDX") + ",2,20\x16three\x10 end\r\n";
  // The columns count the loaded line, where the targets are gone: "before " takes 7 columns, so
  // the second link starts at 8; its mark, "two", the end mark and " after " fill 8 to 19, so the
  // third starts at 20. A target without a line number is written with 0.
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), "\x1bTBookmarks\r\n" + expected);
  EXPECT_EQ(Hint(), "Saving. Please wait.");

  // The search results get their title as a plain line and their targets
  // as stored.
  EXPECT_EQ(SaveWithLinks(state_, state_.files.resultsFile), 0);
  EXPECT_EQ(ReadFile(state_.files.resultsFile),
            "Bookmarks\r\n"
            "\x11ZDT00001.ZDX,14,1\x16  One \x10\r\n"
            "before \x11ZDT00002.ZDX,0,8\x16two\x10 after "
            "\x11ZDT00003.ZDX,2,20\x16three\x10 end\r\n");

  // Read back, the list has the same links.
  state_.currentFile.clear();
  Load(state_.files.bookmarkFile);
  EXPECT_EQ(state_.moduleTitle, "Bookmarks");
  ASSERT_EQ(state_.document.LinkCount(), 3);
  // The file holds full names, yet the loader turns them back into names relative to the book.
  EXPECT_EQ(state_.document.LinkAt(1).target, "ZDT00001.ZDX");
  EXPECT_EQ(state_.document.LinkAt(1).targetLine, 14);
  EXPECT_EQ(state_.document.LinkAt(3).target, "ZDT00003.ZDX");
  EXPECT_EQ(state_.document.LinkAt(3).column, 20);
}

TEST_F(Bookmarks, MarksWithoutALinkRecordAreWrittenAsTextAndEndTheirLine) {
  WriteFile(state_.files.historyFile, "x\r\n");
  Load(state_.files.historyFile);
  state_.moduleTitle = "Research History";
  // AppendLine adds text but no link records, so every start mark below is one that LinkStartingAt
  // answers with 0.
  state_.document.Clear();
  state_.document.AppendLine("a \x11no record\x10 b");
  // Here the end mark comes first: the text up to it goes out stripped, then no end mark is left
  // and the remainder is written as text.
  state_.document.AppendLine("stray \x10 then \x11open");
  // A line with nothing but a start mark still counts as a line with a link, hence the empty line
  // at the end of the file.
  state_.document.AppendLine("\x11");
  EXPECT_EQ(SaveWithLinks(state_, state_.files.historyFile), 0);
  EXPECT_EQ(ReadFile(state_.files.historyFile),
            "\x1bTResearch History\r\na no record b\r\nstray  then open\r\n\r\n");
}

TEST_F(Bookmarks, DeletedEntriesAreNotWrittenBack) {
  book_.WriteLines("{ZDT}BKM.TMP",
                   {Link("A.ZDX,1", "a"), Link("B.ZDX,2", "b"), Link("C.ZDX,3", "c")});
  Load(state_.files.bookmarkFile);
  state_.moduleTitle = "Bookmarks";
  state_.view.cursorLine = 2;
  DeleteCursorLine(state_.document, state_.view, WindowOf(state_));
  state_.view.cursorLine = 1;
  DeleteCursorLine(state_.document, state_.view, WindowOf(state_));
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  // The file still held all three entries as loaded, so the merge finds nothing added and nothing
  // removed; A and B are missing simply because the document no longer has them.
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"),
            "\x1bTBookmarks\r\n\x11" + Upper("C.ZDX") + ",3,1\x16" + "c\x10\r\n");
  state_.view.cursorLine = 1;
  // With the last entry gone no document line holds a start mark, and the title is all that is
  // written.
  DeleteCursorLine(state_.document, state_.view, WindowOf(state_));
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), "\x1bTBookmarks\r\n");
}

TEST_F(Bookmarks, EveryEntryOfALongListIsShownAndWrittenBack) {
  constexpr int kEntries = 1500;
  std::vector<std::string> lines = {"\x1bTBookmarks"};
  // The entries differ only in their target line, so a lost, doubled or misplaced one shows up in
  // the comparison.
  for (int i = 1; i <= kEntries; ++i) lines.push_back(Link("M.ZDX," + std::to_string(i), "m"));
  book_.WriteLines("{ZDT}BKM.TMP", lines);
  Load(state_.files.bookmarkFile);
  ASSERT_EQ(state_.document.LineCount(), kEntries);
  ASSERT_EQ(state_.document.LinkCount(), kEntries);
  state_.view.cursorLine = 1;
  DeleteCursorLine(state_.document, state_.view, WindowOf(state_));
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  const std::string saved = book_.Read("{ZDT}BKM.TMP");
  // The comma after the 1 is needed: without it the search would also find entries 10 to 19, 100
  // and so on.
  EXPECT_EQ(saved.find("M.ZDX,1,"), std::string::npos);
  std::string expected = "\x1bTBookmarks\r\n";
  for (int i = 2; i <= kEntries; ++i)
    expected += "\x11" + Upper("M.ZDX") + "," + std::to_string(i) + ",1\x16m\x10\r\n";
  EXPECT_EQ(saved, expected);
}

TEST_F(Bookmarks, WritingTheListBackKeepsWhatWasAddedToTheFileSinceItWasLoaded) {
  book_.WriteLines("{ZDT}BKM.TMP",
                   {"\x1bTBookmarks", Link("A.ZDX,1", "  a "), Link("B.ZDX,2", "  b ")});
  Load(state_.files.bookmarkFile);
  // B is deleted in this reader's document only; the file keeps it until the list is written back.
  state_.view.cursorLine = 2;
  DeleteCursorLine(state_.document, state_.view, WindowOf(state_));
  // Another reader writes the list back in its own form (with the column
  // field), then adds an entry; this reader bookmarks the list itself.
  book_.WriteLines("{ZDT}BKM.TMP", {"\x1bTBookmarks", Link("A.ZDX,1,1", "  a "),
                                    Link("B.ZDX,2,1", "  b "), Link("C.ZDX,3", "  c ")});
  state_.view.cursorLine = 1;
  AddBookmark(state_);
  // A matches its loaded form although the file now has a column field, since the comparison
  // leaves that field out. B was there at loading, so it is not taken for an addition and stays
  // deleted. C and the new bookmark are additions and are copied as they stand in the file, which
  // is why C keeps its short name and has no column.
  const std::string expected = test_support::Crlf(
      {"\x1bTBookmarks", Link(Upper("A.ZDX") + ",1,1", "  a "), Link("C.ZDX,3", "  c "),
       Link(Upper("{ZDT}BKM.TMP") + ",1", "  Bookmarks ")});
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), expected);
  // Written again, nothing doubles.
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), expected);
}

TEST_F(Bookmarks, TwoReadersDeletionsBothHold) {
  book_.WriteLines("{ZDT}BKM.TMP", {"\x1bTBookmarks", Link("A.ZDX,1", "  a "),
                                    Link("B.ZDX,2", "  b "), Link("C.ZDX,3", "  c "),
                                    Link("D.ZDX,4", "  d ")});
  // This reader opens the list and deletes the fourth entry; another reader
  // on the same work directory deletes the first, and leaves its list first.
  Load(state_.files.bookmarkFile);
  state_.view.cursorLine = 4;
  DeleteCursorLine(state_.document, state_.view, WindowOf(state_));
  host::HeadlessBackend otherBackend;
  ReaderState other{otherBackend};
  // TEMP is the same for both readers, so they find the same bookmark file.
  FindBookFiles(other.files, "", "");
  StartScreen(other.ui);
  std::string name = other.files.bookmarkFile;
  LoadModule(other, name);
  other.view.cursorLine = 1;
  DeleteCursorLine(other.document, other.view, WindowOf(other));
  // The file now holds B, C and D, while state_ still has A, B and C in its document.
  EXPECT_EQ(SaveWithLinks(other, other.files.bookmarkFile), 0);
  // An entry added meanwhile stays as well.
  other.view.cursorLine = 1;
  AddBookmark(other);
  EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 0);
  // Against the four entries loaded, A is missing from the file and is dropped from this reader's
  // document lines; D is missing from the document and is not an addition, so it goes too. The
  // other reader's bookmark is new and is put last.
  const std::string expected = test_support::Crlf(
      {"\x1bTBookmarks", Link(Upper("B.ZDX") + ",2,1", "  b "), Link(Upper("C.ZDX") + ",3,1", "  c "),
       Link(Upper("{ZDT}BKM.TMP") + ",1", "  Bookmarks ")});
  EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), expected);
}

TEST_F(Bookmarks, ABookmarkFileThatIsNotTheUsersOwnFileIsRefusedAndNotFollowed) {
  book_.WriteLines("precious", {"do not touch"});
  const std::string precious = book_.Read("precious");
  // With the main file loaded, SaveWithLinks does not merge, so the refusals below concern the
  // writing itself.
  Load(state_.files.mainFile);
  auto refused = [&](const char* what) {
    // The hint row is emptied first, so that a hint left by an earlier step cannot hide whether
    // AddBookmark put one.
    ShowHint(state_.ui, "");
    backend_.Code(key::kEnter);
    AddBookmark(state_);
    EXPECT_TRUE(backend_.ScriptDone()) << what;
    EXPECT_EQ(Hint(), "") << what;
    EXPECT_EQ(SaveWithLinks(state_, state_.files.bookmarkFile), 99) << what;
    EXPECT_EQ(book_.Read("precious"), precious) << what;
  };
  ASSERT_EQ(symlink(book_.Path("precious").c_str(), state_.files.bookmarkFile.c_str()), 0);
  refused("a link");
  EXPECT_FALSE(CanReadFile(state_.files, state_.files.bookmarkFile));
  unlink(state_.files.bookmarkFile.c_str());
  // An ordinary open of a FIFO for writing waits until something reads from it, and nothing does
  // here, so such an open would hang the test.
  ASSERT_EQ(mkfifo(state_.files.bookmarkFile.c_str(), 0600), 0);
  refused("a FIFO");
  unlink(state_.files.bookmarkFile.c_str());
  // Giving a file to another owner normally takes root, so this part runs only then.
  if (geteuid() == 0) {
    book_.WriteLines("{ZDT}BKM.TMP", {"theirs"});
    ASSERT_EQ(chown(state_.files.bookmarkFile.c_str(), 4321, 4321), 0);
    refused("another user's file");
    EXPECT_EQ(book_.Read("{ZDT}BKM.TMP"), "theirs\r\n");
  }
}

TEST_F(Bookmarks, AFileThatCannotBeWrittenGivesNinetyNine) {
  Load(state_.files.mainFile);
  // Neither path is the bookmark file, so no directory lock is taken; the 99 is the error flag
  // left by the failed write.
  EXPECT_EQ(SaveWithLinks(state_, book_.Dir() + "no/such/dir/LIST.TMP"), 99);
  EXPECT_EQ(SaveWithLinks(state_, book_.Dir()), 99);  // a directory
}

}  // namespace
}  // namespace zdt
