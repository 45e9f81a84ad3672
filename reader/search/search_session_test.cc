// Searching in whole reader sessions: the keys dispatched as the main loop
// would, the results followed and the hits found with F3.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bookformat/index_record.h"
#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/toolkit/screen.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Link;
using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::TempDirectory;

// ESC and a T begin a module's title line, so the first T of "TTest Book" belongs to the mark and
// the title is "Test Book".
const std::string kEsc = "\x1b";

// A small book of a contents module and two text modules, with its module list and index, written
// anew for each test before a reader is started on it.
class SearchSession : public test_support::ReaderSession {
 protected:
  SearchSession() {
    book_.WriteLines("ZDT.TOC",
                     {kEsc + "TTest Book", "Contents", Link("ZDT00001.ZDX,1", "Computers"),
                      Link("ZDT00002.ZDX,1", "Compilers")});
    book_.WriteLines("ZDT00001.ZDX", {kEsc + "TComputers", "The first line.", "A computer is here.",
                                      "No more.", "computer again"});
    book_.WriteLines("ZDT00002.ZDX", {kEsc + "TCompilers", "A compiler, not a computer."});
    book_.WriteLines("ZDT.MFL", {host::PadRight("ZDT.TOC", 72), host::PadRight("ZDT00001.ZDX", 72),
                                 host::PadRight("ZDT00002.ZDX", 72)});
    // Bits 2 and 3 stand for the second and third names in the module list. Both modules do hold
    // the word, and the index must be kept in step with their text.
    bookformat::IndexRecord computer{
        "COMPUTER", 0, bookformat::OrBitmaps(bookformat::SlotBitmap(2), bookformat::SlotBitmap(3))};
    bookformat::WriteIndexFile(book_.Path("ZDT.IDX"), {computer});
  }
  // The text of the message box when its key was taken.
  void WatchMessages() {
    // The box is read while it is still on the screen, at the moment the key that closes it is
    // taken. So this must be called before that key is played, and it goes on recording for later
    // keys.
    backend_.OnKeyTaken([&](const host::DosKey&) {
      messages_.push_back(host::Trim(state_.ui.screen.Text(11, 27, 28)));
    });
  }

  std::vector<std::string> messages_;
};

TEST_F(SearchSession, ShouldSearchFollowAHitAndFindItWithF3) {
  ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
  // The keys are queued first because the dialog takes them while Do is still running.
  backend_.Keys("computer").Code(key::kEnter);
  Do(key::kCtrlS);
  // The first four characters are the options: letter case and whole word off, forgetting past
  // results and quick search on. The term follows from the fifth.
  EXPECT_EQ(state_.searchSettings, "  XXcomputer");
  ASSERT_EQ(state_.currentFile, state_.files.resultsFile);
  // One link for each module found.
  ASSERT_EQ(state_.document.LinkCount(), 2);
  // Line 1 describes the search; the links follow.
  state_.view.cursorLine = state_.document.LinkAt(1).line;
  state_.view.cursorCol = state_.document.LinkAt(1).column;
  Do(key::kEnter);
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT00001.ZDX");
  Do(key::kF3);
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 3);
  Do(key::kCtrlG);
  EXPECT_EQ(state_.view.cursorLine, 4);
  EXPECT_EQ(state_.view.cursorCol, 1);
  WatchMessages();
  backend_.Code(key::kEnter);
  Do(key::kF3);
  EXPECT_EQ(messages_, (std::vector<std::string>{"No more matches found"}));
  EXPECT_EQ(state_.view.cursorLine, 4);
  // F8 opens the next module of the results.
  Do(key::kF8);
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT00002.ZDX");
}

TEST_F(SearchSession, ShouldFindInTheDocumentWithCtrlF) {
  ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
  // Set by hand so that the search can be seen to drop the selection.
  state_.view.selectionActive = true;
  backend_.Keys("compilers").Code(key::kEnter);
  Do(key::kCtrlF);
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_EQ(state_.searchSettings, "  XXcompilers");
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.view.cursorCol, 2);  // after the link's start mark
  // Nothing after it: the FIND dialog's own message.
  WatchMessages();
  // The first Enter accepts the dialog with the term it still holds, the second closes the
  // message. The watcher records at both, so only the last entry is the message.
  backend_.Code(key::kEnter).Code(key::kEnter);
  Do(key::kCtrlF);
  EXPECT_EQ(messages_.back(), "No match found");
}

TEST_F(SearchSession, ShouldWriteBackTheNotepadOrTheBookmarksBeforeSearching) {
  ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
  Do(code::kViewNotepad);
  for (char c : std::string("my notes")) Do(c);
  backend_.Keys("computer").Code(key::kEnter);
  Do(key::kCtrlS);
  ASSERT_EQ(state_.currentFile, state_.files.resultsFile);
  // The search let go of the document, so going back reads the notepad from its file: the notes
  // show up only if they were saved before.
  Do(key::kEsc);
  ASSERT_EQ(state_.currentFile, state_.files.notepadFile);
  EXPECT_EQ(host::RTrim(state_.document.Line(1)), "my notes");
  EXPECT_NE(ReadFile(state_.files.notepadFile).find("my notes"), std::string::npos);

  // An entry deleted from the bookmark list stays deleted.
  Do(key::kAltC);
  for (int line : {2, 3}) {
    state_.view.cursorLine = line;
    Do(code::kCreateBookmark);
  }
  Do(code::kViewBookmarks);
  ASSERT_EQ(state_.currentFile, state_.files.bookmarkFile);
  state_.view.cursorLine = 1;
  Do(key::kCtrlY);
  // Enter alone is enough, since the dialog still offers the term of the search before.
  backend_.Code(key::kEnter);
  Do(key::kCtrlS);
  ASSERT_EQ(state_.currentFile, state_.files.resultsFile);
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile),
            "\x1bTBookmarks\r\n" + Link(host::UCase(book_.Dir()) + "ZDT.TOC,3,1", "  Test Book ") +
                "\r\n");
}

TEST_F(SearchSession, ShouldReportAResultsFileThatCannotBeWrittenAndStay) {
  ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
  // A directory in the place of the results file makes the append fail, even for a user whom file
  // permissions do not hold back.
  ASSERT_EQ(mkdir(state_.files.resultsFile.c_str(), 0700), 0);
  std::vector<std::string> rows;
  backend_.OnKeyTaken([&](const host::DosKey&) { rows.push_back(state_.ui.screen.RowText(11)); });
  // The first Enter starts the search and the second closes the error box. ScriptDone then shows
  // that both were taken.
  backend_.Keys("computer").Code(key::kEnter).Code(key::kEnter);
  Do(key::kCtrlS);
  EXPECT_TRUE(backend_.ScriptDone());
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows.back().find("Error writing search results"), std::string::npos) << rows.back();
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT.TOC");
  // The search had put the contents on the back stack; the failure must take it off again, or Esc
  // would later lead back to the same document.
  EXPECT_EQ(state_.backStack.Depth(), 0);
}

}  // namespace
}  // namespace zdt
