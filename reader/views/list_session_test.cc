// Whole sessions with the history, the bookmarks and the list views: the
// commands dispatched as the main loop would, the work files checked byte
// for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/document_cursor.h"
#include "reader/toolkit/screen.h"
#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Crlf;
using test_support::FileExists;
using test_support::Link;
using test_support::ListDirectory;
using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::TempDirectory;
using test_support::WriteFile;

// A reader session on a small book whose contents link to two modules, the first of which links on
// to the second. The title record of a module is not one of its document lines, so Follow(2, 1) on
// the contents opens Chapter A and Follow(1, 1) there opens Chapter B. The tests count history
// entries and back steps from these moves, so a change in the order of the links here shifts their
// expected values.
class ListSession : public test_support::ReaderSession {
 protected:
  ListSession() {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", "Contents", Link("ZDT00001.ZDX,1", "Chapter A"),
                                 Link("ZDT00002.ZDX,1", "Chapter B")});
    std::vector<std::string> a = {"\x1bTChapter A", Link("ZDT00002.ZDX,1", "to B")};
    for (int i = 2; i <= 50; ++i) a.push_back("A line " + std::to_string(i));
    book_.WriteLines("ZDT00001.ZDX", a);
    book_.WriteLines("ZDT00002.ZDX", {"\x1bTChapter B", "B text"});
    book_.WriteLines("ZDT.MFL", {"ZDT.TOC", "ZDT00001.ZDX", "ZDT00002.ZDX"});
  }
  // A failed ASSERT_TRUE returns from Start only, not from the test that called it.
  void Start() { ASSERT_TRUE(StartReader(state_, "", book_.Dir())); }
  // The anchor is taken from where the cursor stands, so the selection has to begin between the
  // two moves.
  void Select(int fromLine, int toLine) {
    CursorTo(fromLine, 1);
    BeginSelection(state_.view);
    CursorTo(toLine, 1);
  }
  // A message box answered with OK; the row of its text is kept.
  void AnswerMessage() {
    // Call this before the command that opens the box: the command returns only once the box is
    // answered, and the Enter queued here answers it. The row is read as the key is taken, while
    // the box is still on the screen.
    backend_.OnKeyTaken([this](const host::DosKey&) { message_ = Row(11); });
    backend_.Code(key::kEnter);
  }
  std::string Hint() const { return host::RTrim(Row(25)); }
  std::string File(const std::string& name) const { return book_.Dir() + name; }
  std::string HistoryEntry(const std::string& name, const std::string& title) const {
    return "\x11" + File(name) + ",1\x16" + title + "\x10\r\n";
  }

  std::string message_;
};

// Loads made by Esc count too, and repeats are kept, so these moves give contents, A, B, A,
// contents.
TEST_F(ListSession, TheHistoryHoldsEveryLoadAndViewingItAddsNothing) {
  Start();
  Follow(2, 1);  // A
  Follow(1, 1);  // B
  Do(key::kEsc);
  Do(key::kEsc);
  const std::string five =
      HistoryEntry("ZDT.TOC", "Test Book") + HistoryEntry("ZDT00001.ZDX", "Chapter A") +
      HistoryEntry("ZDT00002.ZDX", "Chapter B") + HistoryEntry("ZDT00001.ZDX", "Chapter A") +
      HistoryEntry("ZDT.TOC", "Test Book");
  EXPECT_EQ(ReadFile(state_.files.historyFile), five);
  // If the view recorded its own loading, the file would gain a sixth entry here.
  Do(code::kViewHistory);
  EXPECT_EQ(ReadFile(state_.files.historyFile), five);
  EXPECT_EQ(state_.moduleTitle, "Research History");
  EXPECT_EQ(state_.document.LinkCount(), 5);
  EXPECT_EQ(Hint(), "Hint: press Ctrl+Y to delete a line");
  // Enter on an entry opens it at its top.
  Follow(2, 1);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  EXPECT_EQ(state_.view.topLine, 1);
}

TEST_F(ListSession, CtrlYInTheHistoryRemovesFromTheViewOnlyAndDelRewritesTheFile) {
  Start();
  Follow(2, 1);
  Follow(1, 1);
  Do(code::kViewHistory);  // TOC, A, B
  CursorTo(2, 1);
  Do(key::kCtrlY);
  EXPECT_EQ(state_.document.LineCount(), 2);
  // Going back loads Chapter B again, which adds the fourth entry. The file still had its three,
  // because Ctrl+Y had changed only the document shown.
  Do(key::kEsc);
  Do(code::kViewHistory);  // TOC, A, B, B: the deleted line is back
  EXPECT_EQ(state_.document.LinkCount(), 4);
  Select(1, 2);
  Do(key::kDel);
  // The rewritten file differs in form from the appended one: it starts with a title record, the
  // entries drop the book's directory, and a column follows the line, so ZDX,1 becomes ZDX,1,1.
  EXPECT_EQ(ReadFile(state_.files.historyFile),
            "\x1bTResearch History\r\n"
            "\x11ZDT00002.ZDX,1,1\x16"
            "Chapter B\x10\r\n"
            "\x11ZDT00002.ZDX,1,1\x16"
            "Chapter B\x10\r\n");
}

TEST_F(ListSession, NoBookmarksYetSaysSoAndGoesBack) {
  Start();
  Follow(2, 1);
  // A place other than the top, so that a return which lost the position would show.
  CursorTo(7, 1);
  AnswerMessage();
  Do(code::kViewBookmarks);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_NE(message_.find("You have no bookmarks."), std::string::npos);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 7);
  // Opening Chapter A made this one step; the refused view must not leave another for Esc to go
  // through.
  EXPECT_EQ(state_.backStack.Depth(), 1);
}

TEST_F(ListSession, ABookmarkLeadsBackToItsLine) {
  Start();
  Follow(2, 1);
  CursorTo(14, 3);
  Do(code::kCreateBookmark);
  EXPECT_EQ(Hint(), "A bookmark has been created for this module");
  Do(code::kViewBookmarks);
  EXPECT_EQ(state_.moduleTitle, "Bookmarks");
  EXPECT_EQ(host::RTrim(state_.document.Line(1)), "\x11  Chapter A \x10");
  EXPECT_EQ(Hint(), "Hint: press Ctrl+Y to delete a line");
  Follow(1, 1);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 14);
  // The bookmarked line is brought to the top of the window, not merely into view.
  EXPECT_EQ(state_.view.topLine, 14);
}

TEST_F(ListSession, EditedBookmarksAreWrittenWhenLeftAndAllGoneMeansNone) {
  Start();
  Follow(2, 1);
  // Three entries in order of making, told apart by their line numbers 3, 5 and 9.
  for (int line : {3, 5, 9}) {
    CursorTo(line, 1);
    Do(code::kCreateBookmark);
  }
  Do(code::kViewBookmarks);
  // Del with a selection inside one line changes nothing.
  CursorTo(1, 2);
  BeginSelection(state_.view);
  CursorTo(1, 5);
  Do(key::kDel);
  EXPECT_EQ(state_.document.LineCount(), 3);
  // Nor does an anchor left from a selection that has ended: the entry
  // under the cursor stays whole.
  const std::string first = state_.document.Line(1);
  state_.view.selectionActive = false;
  state_.view.selAnchorLine = 3;
  CursorTo(1, 2);
  Do(key::kDel);
  EXPECT_EQ(state_.document.LineCount(), 3);
  EXPECT_EQ(state_.document.Line(1), first);
  // Over two lines it removes both.
  Select(1, 2);
  Do(key::kDel);
  EXPECT_EQ(state_.document.LineCount(), 1);
  Do(key::kEsc);  // leaving writes the list
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile), "\x1bTBookmarks\r\n\x11" +
                                                     host::UCase(File("ZDT00001.ZDX")) +
                                                     ",9,1\x16  Chapter A \x10\r\n");
  Do(code::kViewBookmarks);
  CursorTo(1, 1);
  Do(key::kCtrlY);
  Do(key::kEsc);
  // An emptied list is still written, as a title record alone. The file therefore exists, and the
  // next view has to find no bookmarks from its content.
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile), "\x1bTBookmarks\r\n");
  AnswerMessage();
  Do(code::kViewBookmarks);
  EXPECT_NE(message_.find("You have no bookmarks."), std::string::npos);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
}

TEST_F(ListSession, ABookmarkMadeWhileTheListIsShownIsKeptWhenItIsLeft) {
  Start();
  Follow(2, 1);
  CursorTo(3, 1);
  Do(code::kCreateBookmark);
  Do(code::kViewBookmarks);
  // The list itself bookmarked, and an entry another reader adds meanwhile.
  Do(code::kCreateBookmark);
  // Appended straight to the file, so the list on the screen knows nothing of it.
  const std::string theirs = Link("/ELSEWHERE/ZDT00007.ZDX,4", "  Their module ") + "\r\n";
  WriteFile(state_.files.bookmarkFile, ReadFile(state_.files.bookmarkFile) + theirs);
  Do(key::kEsc);
  // Leaving must merge and not overwrite. The entry that was on the screen comes first and is
  // written with line and column, 3,1; the two added to the file since follow it as they were
  // appended, with a line only.
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile),
            "\x1bTBookmarks\r\n" +
                Link(host::UCase(File("ZDT00001.ZDX")) + ",3,1", "  Chapter A ") + "\r\n" +
                Link(host::UCase(state_.files.bookmarkFile) + ",1", "  Bookmarks ") + "\r\n" +
                theirs);
}

TEST_F(ListSession, ABookmarkMadeInAnotherBookLeadsThere) {
  // Another book read earlier with the same work directory.
  TempDirectory other(TempDirectory::kStay);
  other.WriteLines("ZDT00003.ZDX", {"\x1bTElsewhere", "one", "two", "three", "four"});
  const std::string there = host::UCase(other.Path("ZDT00003.ZDX"));
  Start();
  WriteFile(state_.files.bookmarkFile, Crlf({Link(there + ",3", "  Elsewhere ")}));
  Do(code::kViewBookmarks);
  Do(key::kEsc);  // written back, the entry keeps its full name
  // The entry gains a title record above it and the column 1, but unlike a name in the history it
  // is not cut down to the bare file name, which would point into the book now open.
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile),
            Crlf({"\x1bTBookmarks", Link(there + ",3,1", "  Elsewhere ")}));
  Do(code::kViewBookmarks);
  Follow(1, 1);
  EXPECT_EQ(state_.moduleTitle, "Elsewhere");
  EXPECT_EQ(state_.view.cursorLine, 3);
}

TEST_F(ListSession, OnAFullDiskTheNotesBookmarksAndClipboardStayAsTheyWereAndEachFailureIsSaid) {
  Start();
  Follow(2, 1);
  CursorTo(3, 1);
  Do(code::kCreateBookmark);
  Do(code::kViewNotepad);
  for (char c : std::string("first notes")) Do(c);
  Do(key::kEsc);
  Select(4, 5);
  Do(key::kCtrlC);
  const std::string notes = ReadFile(state_.files.notepadFile);
  const std::string marks = ReadFile(state_.files.bookmarkFile);
  const std::string clip = ReadFile(state_.files.clipboardFile);
  // Comparing with an empty text later would not show that old content had been kept.
  ASSERT_FALSE(notes.empty() || marks.empty() || clip.empty());
  // The names in both directories are noted while writing still works, to be compared after the
  // failures.
  const std::vector<std::string> runFiles = ListDirectory(state_.files.runDirectory.Path());
  const std::vector<std::string> workFiles = ListDirectory(state_.files.tempDir);

  std::vector<std::string> said;
  // A message's lines (rows 11 on), without the box's sides.
  backend_.OnKeyTaken([&](const host::DosKey&) {
    // Joining the rows with one space lets a sentence that the box breaks over two rows be found
    // as a whole. Bytes from 0x80 up are dropped because the box's sides are drawn with them.
    std::string text;
    for (int row = 11; row <= 13; ++row) {
      std::string line = Row(row);
      std::erase_if(line, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
      if (!host::Trim(line).empty()) text += (text.empty() ? "" : " ") + host::Trim(line);
    }
    said.push_back(text);
  });
  // More answers than there are messages to expect, so that no box is left waiting; the test does
  // not ask that they are used up.
  for (int i = 0; i < 12; ++i) backend_.Code(key::kEnter);
  {
    // With a file size limit of 0 bytes no file can grow, which stands in for the full disk until
    // the block ends.
    test_support::ScopedFileSizeLimit full(0);
    Do(code::kViewNotepad);  // the history cannot take the load
    // Taken with the notepad already open, so it shows whether the refused Esc used up a back
    // step.
    const int depth = state_.backStack.Depth();
    // The notes are 11 characters long, so column 12 continues them. Typing 9 more leaves the
    // cursor in column 21.
    CursorTo(1, 12);
    for (char c : std::string(" and more")) Do(c);
    Do(key::kEsc);
    // The notes that could not be written are not let go of: the reader
    // stays in the notepad with the text as typed.
    ASSERT_TRUE(InNotepad(state_));
    EXPECT_EQ(host::RTrim(state_.document.Line(1)), "first notes and more");
    EXPECT_EQ(state_.view.cursorLine, 1);
    EXPECT_EQ(state_.view.cursorCol, 21);
    EXPECT_EQ(state_.backStack.Depth(), depth);
    EXPECT_EQ(ReadFile(state_.files.notepadFile), notes);
  }
  // Once there is room again they are written as the notepad is left.
  Do(key::kEsc);
  ASSERT_FALSE(InNotepad(state_));
  EXPECT_NE(ReadFile(state_.files.notepadFile).find("first notes and more"), std::string::npos);
  {
    test_support::ScopedFileSizeLimit full(0);
    Do(code::kCreateBookmark);
    // One line more than was copied before, so a clipboard that had been written after all would
    // differ from the copy kept in clip.
    Select(4, 6);
    Do(key::kCtrlC);
    Do(code::kViewBookmarks);
    CursorTo(1, 1);
    Do(key::kCtrlY);
    Do(key::kEsc);
  }
  // Counts the messages that hold the text anywhere in them, not only at their start. The checks
  // for 1 below catch a failure that is reported twice as well as one that is not reported.
  auto saidOnce = [&](const std::string& start) {
    return std::count_if(said.begin(), said.end(),
                         [&](const std::string& s) { return s.find(start) != std::string::npos; });
  };
  EXPECT_EQ(saidOnce("Error writing notepad ("), 1);
  EXPECT_EQ(saidOnce("the notes are still here; free space or File > Save them"), 1);
  EXPECT_EQ(saidOnce("Error writing to " + state_.files.bookmarkFile), 1);
  EXPECT_EQ(saidOnce("Error writing clipboard ("), 1);
  EXPECT_EQ(saidOnce("Error saving bookmark ("), 1);
  // Neither the new bookmark nor the removal of the old one has reached the file.
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile), marks);
  EXPECT_EQ(ReadFile(state_.files.clipboardFile), clip);
  // No half-written file is left beside them.
  EXPECT_EQ(ListDirectory(state_.files.runDirectory.Path()), runFiles);
  EXPECT_EQ(ListDirectory(state_.files.tempDir), workFiles);
}

TEST_F(ListSession, TheOtherViews) {
  Start();
  AnswerMessage();
  Do(code::kViewResults);
  EXPECT_NE(message_.find("There are no search results to view"), std::string::npos);
  AnswerMessage();
  Do(code::kViewKeywords);
  EXPECT_NE(message_.find("There is no index for this book"), std::string::npos);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  // The two refused views return before a place is pushed.
  EXPECT_EQ(state_.backStack.Depth(), 0);

  // Written in mid-session: the view looks for the file each time it is asked for, so the same
  // command now succeeds. The title KW in the file gives way to the view's own.
  book_.WriteLines("ZDT.KYW", {"\x1bTKW", Link("ZDT00002.ZDX,1", "beta")});
  Do(code::kViewKeywords);
  EXPECT_EQ(state_.moduleTitle, "Keyword Index");
  EXPECT_EQ(state_.backStack.Depth(), 1);
  Do(code::kViewNotepad);
  EXPECT_EQ(state_.currentFile, state_.files.notepadFile);
  EXPECT_EQ(state_.moduleTitle, "Notepad");
  // With no notepad file there is still one empty line to type on.
  EXPECT_EQ(state_.document.LineCount(), 1);
  EXPECT_NE(Row(2).find("Notepad"), std::string::npos);
}

TEST_F(ListSession, NotesBeingTypedSurviveAViewOfAMissingList) {
  Start();
  Do(code::kViewNotepad);  // no notepad file yet: the blank page
  for (char c : std::string("notes")) Do(c);
  AnswerMessage();
  Do(code::kViewBookmarks);  // no bookmark file either
  EXPECT_NE(message_.find("You have no bookmarks."), std::string::npos);
  EXPECT_EQ(state_.currentFile, state_.files.notepadFile);
  EXPECT_EQ(state_.moduleTitle, "Notepad");
  EXPECT_EQ(host::RTrim(state_.document.Line(1)), "notes");
  // The text has to be more than a picture on the screen: leaving the page must still write it.
  Do(key::kEsc);
  EXPECT_NE(ReadFile(state_.files.notepadFile).find("notes"), std::string::npos);
}

TEST_F(ListSession, ExitFromTheBookmarkListWritesItsEdits) {
  Start();
  Follow(2, 1);
  for (int line : {3, 5}) {
    CursorTo(line, 1);
    Do(code::kCreateBookmark);
  }
  Do(code::kViewBookmarks);
  CursorTo(1, 1);
  Do(key::kCtrlY);
  // The list is still the document shown, so its edit has not been written by leaving it for
  // another one.
  Do(code::kExit);
  ExitReader(state_);
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile), "\x1bTBookmarks\r\n\x11" +
                                                     host::UCase(File("ZDT00001.ZDX")) +
                                                     ",5,1\x16  Chapter A \x10\r\n");
  // The history goes with the session, while the bookmarks stay for the next one.
  EXPECT_FALSE(FileExists(state_.files.historyFile));
}

}  // namespace
}  // namespace zdt
