/*
 * Checks how a list view opens and how a link is deleted by calling ShowListView and
 * DeleteAtCursorAsking directly, without starting a whole session. The fixture loads a module from
 * a small book and puts the cursor away from its start, so that a pushed place can be told from a
 * default one. Keys for a box are queued before the call, because the call runs the box to its
 * end. A callback reads the screen as a key is taken, while the box still stands. Afterwards the
 * tests compare the state, the screen rows and the work files.
 */
#include "reader/views/list_views.h"

#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/document_cursor.h"
#include "reader/core/list_editing.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/attach_views.h"
#include "reader/views/text_viewer.h"
#include "tests/support/book_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Crlf;
using test_support::Link;
using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::TempDirectory;
using test_support::WriteFile;

class ListViews : public ::testing::Test {
 protected:
  ListViews() {
    book_.WriteLines("ZDT.TOC", {"\x1bTThe Book", "contents", Link("ZDT00001.ZDX", "one")});
    book_.WriteLines("ZDT00001.ZDX", {"\x1bTOne", "first", "second", "third"});
    FindBookFiles(state_.files, "", "");
    AttachViews(state_);
    StartScreen(state_.ui);
    // Loaded by its bare name; the state then holds the full path, which is what the back stack is
    // compared with.
    std::string name = "ZDT00001.ZDX";
    LoadModule(state_, name);
    state_.view.cursorLine = 3;
    state_.view.cursorCol = 4;
    (void)std::remove(state_.files.historyFile.c_str());  // as when writing it had failed
  }
  // A message box is answered with OK; its text is kept.
  void AnswerMessage() {
    // Row 11 holds the message's text. The callback stays in place until another is set, so
    // message_ is what stood there at the latest key.
    backend_.OnKeyTaken([this](const host::DosKey&) { message_ = state_.ui.screen.RowText(11); });
    backend_.Code(key::kEnter);
  }
  std::string Row(int row) const { return state_.ui.screen.RowText(row); }
  // A module of these lines loaded afresh, to delete in.
  void LoadLines(const std::vector<std::string>& lines) {
    std::vector<std::string> file = {"\x1bTEdited"};
    file.insert(file.end(), lines.begin(), lines.end());
    book_.WriteLines("ZDT00002.ZDX", file);
    std::string name = "ZDT00002.ZDX";
    LoadModule(state_, name);
  }
  // Sets the two fields only; nothing is scrolled or drawn.
  void CursorTo(int line, int column) {
    state_.view.cursorLine = line;
    state_.view.cursorCol = column;
  }
  std::string Line(int i) const { return host::RTrim(state_.document.Line(i)); }
  // The number of the link at this place, counted from 1, or 0 if there is none.
  int Found(int line, int column) const { return state_.document.LinkAtColumn(line, column); }

  // The order of these members matters, as they are built from the top down: temp_ takes the
  // directory of book_, and state_ is built on backend_.
  TempDirectory book_;
  ScopedEnv temp_{"TEMP", book_.Dir().c_str()};  // the bookmarks beside the book
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
  std::string message_;
};

TEST_F(ListViews, AnExistingListIsLoadedUnderTheViewsTitleAndThePlaceIsPushed) {
  // The title in the file differs from the view's, which shows that ShowListView sets its own
  // after the load.
  WriteFile(state_.files.bookmarkFile, Crlf({"\x1bTOld title", Link("ZDT00001.ZDX,2", "  One ")}));
  // A selection left from the module would otherwise lie over lines of the list.
  state_.view.selectionActive = true;
  ShowListView(state_, state_.files.bookmarkFile, "Bookmarks");
  EXPECT_EQ(state_.currentFile, state_.files.bookmarkFile);
  EXPECT_EQ(state_.moduleTitle, "Bookmarks");
  EXPECT_EQ(state_.document.LinkCount(), 1);
  EXPECT_FALSE(state_.view.selectionActive);
  ASSERT_EQ(state_.backStack.Depth(), 1);
  EXPECT_EQ(state_.backStack.At(1).file, book_.Dir() + "ZDT00001.ZDX");
  EXPECT_EQ(state_.backStack.At(1).cursorLine, 3);
  EXPECT_EQ(state_.backStack.At(1).cursorCol, 4);
  EXPECT_NE(Row(2).find("Bookmarks"), std::string::npos);
  // Row 3 is the first text row, and its first character, the frame's side, is skipped. The 8
  // characters are both marks and the title with its spaces; the link's target is not drawn.
  EXPECT_EQ(Row(3).substr(1, 8), "\x11  One \x10");
}

TEST_F(ListViews, MissingResultsOrIndexAreReportedAndChangeNothing) {
  struct Case {
    std::string title, message;
  };
  for (const Case& c : {Case{"Search Results", "There are no search results to view"},
                        Case{"Keyword Index", "There is no index for this book"}}) {
    AnswerMessage();
    // The title alone decides which message appears; the file name plays no part in it.
    ShowListView(state_, book_.Dir() + "MISSING.TMP", c.title);
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_NE(message_.find(c.message), std::string::npos) << c.title;
    EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT00001.ZDX");
    EXPECT_EQ(state_.backStack.Depth(), 0);
    EXPECT_EQ(state_.view.cursorLine, 3);
  }
}

TEST_F(ListViews, AMissingListGivesABlankNotepadPage) {
  state_.document.Clear();
  // A line in colour 15 replaces the module's text, to show below that the blank page takes over
  // the colours by line number.
  state_.document.AppendLine("heading", 15);
  ShowListView(state_, state_.files.historyFile, "Research History");
  // The title names the history, but the page belongs to the notepad, so whatever is typed here is
  // saved as notes.
  EXPECT_EQ(state_.currentFile, state_.files.notepadFile);
  EXPECT_EQ(state_.moduleTitle, "Research History");
  EXPECT_EQ(state_.document.LineCount(), 1);
  EXPECT_EQ(state_.document.LinkCount(), 0);
  EXPECT_EQ(state_.document.Line(1), host::Space(kLineWidth));
  // Lines past the end read as full-width blanks too, just like the one line that counts.
  EXPECT_EQ(state_.document.Line(4), host::Space(kLineWidth));
  EXPECT_EQ(state_.document.Colour(1), 15);  // colours are not changed
  EXPECT_EQ(state_.backStack.Depth(), 1);
  // Typing starts at the page's beginning, not in column 4 where the
  // cursor stood in the module.
  EXPECT_EQ(state_.view.cursorLine, 1);
  EXPECT_EQ(state_.view.cursorCol, 1);
  EXPECT_EQ(state_.view.topLine, 1);
  EXPECT_NE(Row(2).find("Research History"), std::string::npos);
}

TEST_F(ListViews, TheBlankPageFirstSavesTheNotepadOrBookmarksBeingLeft) {
  // Typed on a blank notepad page, then another missing list is opened.
  ShowListView(state_, state_.files.notepadFile, "Notepad");
  state_.document.SetLine(1, "typed words");
  // The notepad has no file yet, only text on the screen. ShowListView takes the notes branch
  // because the notepad is the current file, and the loader writes the words before it reads them
  // back.
  ShowListView(state_, state_.files.historyFile, "Research History");
  EXPECT_NE(ReadFile(state_.files.notepadFile).find("typed words"), std::string::npos);
  // The page shown is the notepad itself, not a blank that would be
  // written over the words when it is left.
  EXPECT_EQ(host::RTrim(state_.document.Line(1)), "typed words");
  EXPECT_EQ(state_.currentFile, state_.files.notepadFile);

  // Bookmarks edited, then a blank page.
  WriteFile(state_.files.bookmarkFile, Crlf({Link("A.ZDX,1", "a"), Link("B.ZDX,2", "b")}));
  (void)std::remove(state_.files.notepadFile.c_str());
  ShowListView(state_, state_.files.bookmarkFile, "Bookmarks");
  // An emptied line stands for a deleted entry and is left out when the list is written.
  state_.document.SetLine(1, "");
  ShowListView(state_, state_.files.notepadFile, "Notepad");
  // The bare name B.ZDX comes back with the book's directory in capitals, and with column 1 after
  // its line.
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile), "\x1bTBookmarks\r\n\x11" +
                                                     host::UCase(book_.Dir()) +
                                                     "B.ZDX,2,1\x16"
                                                     "b\x10\r\n");
}

TEST_F(ListViews, AMissingListShowsTheNotesRatherThanABlankThatWouldWipeThem) {
  // Here the notepad is not the document shown; that its file can be read is enough to choose the
  // notes over a blank page.
  WriteFile(state_.files.notepadFile, Crlf({"\x1bTNotepad", "my notes"}));
  ShowListView(state_, state_.files.bookmarkFile, "Bookmarks");
  EXPECT_EQ(state_.currentFile, state_.files.notepadFile);
  EXPECT_EQ(state_.moduleTitle, "Bookmarks");
  EXPECT_EQ(host::RTrim(state_.document.Line(1)), "my notes");
  EXPECT_EQ(state_.document.LinkCount(), 0);
  EXPECT_EQ(state_.backStack.Depth(), 1);
}

TEST_F(ListViews, DelOnALinkMarkAsksAndCancelKeepsTheLink) {
  LoadLines({"see " + Link("CH2.ZDX", "chapter 2") + " now"});
  const std::string before = state_.document.Line(1);
  // The callback runs for each key taken, and the screen is checked at the first only. The flag
  // also proves at the end that the box appeared at all.
  bool seen = false;
  backend_.OnKeyTaken([&](const host::DosKey&) {
    if (seen) return;
    seen = true;
    const host::ScreenModel& s = state_.ui.screen;
    EXPECT_EQ(s.Text(10, 34, 12), "Delete link?");
    EXPECT_EQ(s.Text(9, 12, 56).find("CONFIRM DELETE") != std::string::npos, true);
    // One side piece, 54 dashes and the other side piece fill the 56 columns of the box.
    EXPECT_EQ(s.Text(11, 12, 56), std::string(1, '\xC3') + host::RepeatChar(54, '\xC4') + '\xB4');
    // The marks stand round OK, so Enter alone would delete the link. That is why this test
    // cancels with Esc.
    EXPECT_EQ(s.Text(12, 14, 50), "\xAE   OK   \xAF          < CANCEL >          <  HELP  >");
    EXPECT_EQ(s.RowText(25).substr(0, 31), "Click on Yes to delete the link");
  });
  backend_.Code(key::kEsc);  // CANCEL
  // The text before the link is 4 characters long, so its opening mark is in column 5.
  CursorTo(1, 5);
  DeleteAtCursorAsking(state_);
  EXPECT_TRUE(seen);
  EXPECT_EQ(state_.document.Line(1), before);
  EXPECT_EQ(Found(1, 5), 1);
  EXPECT_EQ(host::RTrim(state_.ui.screen.RowText(25)), "");
  EXPECT_EQ(host::RTrim(state_.ui.screen.Text(10, 2, 78)), "");  // the box is gone
}

TEST_F(ListViews, HelpInTheDeleteLinkConfirmationAsksAgain) {
  LoadLines({Link("CH2.ZDX", "two")});
  // HELP makes ConfirmDeleteLink draw the question again once the help is closed. If it did not,
  // the Enter would be left over and ScriptDone would fail.
  backend_.Code(key::kF1).Code(key::kEsc).Code(key::kEnter);  // HELP, close help, OK
  CursorTo(1, 1);
  DeleteAtCursorAsking(state_);
  EXPECT_TRUE(backend_.ScriptDone());
  // Both marks are gone, and the link's text stays as plain text.
  EXPECT_EQ(Line(1), "two");
}

}  // namespace
}  // namespace zdt
