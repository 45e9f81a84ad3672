// Whole reader sessions on the headless display: a small book written byte
// for byte, commands dispatched as the main loop would, the screen and the
// work files checked afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/app/main_loop.h"
#include "reader/app/startup.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/about_box.h"
#include "reader/views/launching.h"
#include "reader/views/menus.h"
#include "reader/views/navigation.h"
#include "reader/views/text_viewer.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Crlf;
using test_support::FileExists;
using test_support::Link;
using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::TempDirectory;
using test_support::WriteFile;

// One entry of the module list: the name padded with blanks to 72 columns.
std::string Listed(const std::string& name) { return host::PadRight(name, 72); }

class Session : public test_support::ReaderSession {
 protected:
  Session() {
    book_.WriteLines(
        "ZDT.TOC", {"\x1bTTest Book",
                    "\x1b"
                    "AFirst about line",
                    "\x1b"
                    "ASecond",
                    host::Space(29) + "Table of contents", "", Link("ZDT00001.ZDX,1", " Chapter A"),
                    Link("ZDT00002.ZDX,3", " Chapter B"),
                    "See " + Link("ZDT00005.ZDX,12", "setting up") + " for details."});
    std::vector<std::string> a = {"\x1bTChapter A", Link("ZDT00002.ZDX,1", "to B") + " text"};
    for (int i = 2; i <= 30; ++i) a.push_back("A line " + std::to_string(i));
    book_.WriteLines("ZDT00001.ZDX", a);
    std::vector<std::string> b = {"\x1bTChapter B", Link("ZDT00001.ZDX,1", "to A")};
    for (int i = 2; i <= 40; ++i) b.push_back("B line " + std::to_string(i));
    book_.WriteLines("ZDT00002.ZDX", b);
    std::vector<std::string> five = {"\x1bTSetting up"};
    for (int i = 1; i <= 40; ++i) five.push_back("Five line " + std::to_string(i));
    book_.WriteLines("ZDT00005.ZDX", five);
    book_.WriteLines("ZDT.KYW", {"\x1bTKeyword Index", Link("ZDT00001.ZDX,2", "alpha")});
    book_.WriteLines("ZDT.MFL", {Listed("ZDT.TOC"), Listed("ZDT00001.ZDX"), Listed("ZDT00002.ZDX"),
                                 Listed("ZDT.KYW")});
  }

  bool Start() { return StartReader(state_, "", book_.Dir()); }
  std::string File(const std::string& name) const { return book_.Dir() + name; }
  host::ScreenCell Cell(int row, int column) const { return state_.ui.screen.At(row, column); }
};

TEST_F(Session, StartsOnTheContentsUnderTheMenuBar) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(state_.files.mainFile, File("ZDT.TOC"));
  EXPECT_EQ(Row(1), host::PadRight(" File    Edit     View     Search      Navigate     Help", 80));
  // The title with its two blanks takes 11 of the 78 cells between the corners; the odd cell of
  // the remaining 67 goes to the right, 33 and 34.
  EXPECT_EQ(Row(2), "\xC9" + host::RepeatChar(33, '\xCD') + " Test Book " +
                        host::RepeatChar(34, '\xCD') + "\xBB");
  EXPECT_EQ(Row(3), "\xBA" + host::PadRight(host::Space(29) + "Table of contents", 78) + "\x18");
  EXPECT_EQ(Row(25), host::PadRight("Hint: place cursor on a hypertext link and press enter", 80));
  EXPECT_EQ(Cell(5, 2).byte, 0x11);
  EXPECT_EQ(Cell(3, 2).attribute, host::MakeAttribute(kTextFore, kTextBack));
  // The banner is gone: the About lines of the book are known now.
  EXPECT_EQ(state_.aboutCount, 2);
  EXPECT_EQ(Row(24), "\xC8" + host::RepeatChar(78, '\xCD') + "\xBC");
}

TEST_F(Session, StopsWithTwoLinesAndTouchesNoFileWhenTheContentsAreMissing) {
  TempDirectory empty;
  EXPECT_EQ(RunReader(state_, "GUIDE", empty.Dir()), kExitMainFileMissing);
  // The book was given without an extension; the message names the contents file that was looked
  // for.
  EXPECT_EQ(host::RTrim(Row(1)), "ERROR 1: Main file (GUIDE.TOC) not found.");
  EXPECT_EQ(host::RTrim(Row(2)), "Unable to continue");
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(Row(row), host::Space(80)) << row;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(Cell(row, column).attribute, 0x07) << row << "," << column;
  // The start gives up before it writes anything into the book's directory.
  EXPECT_TRUE(empty.Files().empty());
}

TEST_F(Session, FollowsTheWorkedExampleToLine12AndComesBack) {
  ASSERT_TRUE(Start());
  // "See " fills columns 1 to 4, so column 5 is the link's start mark. The 12 after the comma in
  // the target becomes both the top line and the cursor's line.
  Follow(5, 5);
  EXPECT_EQ(state_.currentFile, File("ZDT00005.ZDX"));
  EXPECT_EQ(state_.view.topLine, 12);
  EXPECT_EQ(state_.view.cursorLine, 12);
  EXPECT_EQ(state_.ui.screen.Text(3, 1, 14),
            "\xBA"
            "Five line 12 ");
  EXPECT_EQ(host::RTrim(Row(25)), "HINT: Press Escape to go back");
  EXPECT_EQ(state_.backStack.Depth(), 1);
  Do(key::kEsc);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(state_.view.cursorLine, 5);
  EXPECT_EQ(state_.view.cursorCol, 5);
  EXPECT_EQ(state_.backStack.Depth(), 0);
  // Esc with nothing to go back to leaves the document.
  Do(key::kEsc);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
}

TEST_F(Session, EnterOffALinkDoesNothingAndOnePastTheEndMarkStillFollows) {
  ASSERT_TRUE(Start());
  // Column 4 is the blank just before the start mark and does not belong to the link.
  CursorTo(5, 4);
  Do(key::kEnter);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(host::RTrim(Row(25)), "");
  // "See " 0x11 "setting up" 0x10: the end mark is column 16, one past it 17.
  Follow(5, 17);
  EXPECT_EQ(state_.currentFile, File("ZDT00005.ZDX"));
}

TEST_F(Session, KeepsTheFirstPlaceAfterThirtyLinksAndReturnsTwentyFiveTimes) {
  ASSERT_TRUE(Start());
  Follow(3, 1);  // contents -> A
  for (int i = 2; i <= 30; ++i) {
    Follow(1, 1);  // A <-> B
  }
  EXPECT_EQ(state_.backStack.Depth(), 25);
  for (int i = 1; i <= 25; ++i) Do(key::kEsc);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.backStack.Depth(), 0);
}

TEST_F(Session, WarnsWhenTheStackOverflows) {
  ASSERT_TRUE(Start());
  state_.backStack.Clear();
  for (int i = 1; i <= 25; ++i) state_.backStack.Push(Place{"F" + std::to_string(i), i, i});
  // The 26th place: the second oldest, F2, is dropped and the rest move down, so F3 lands at 2 and
  // F25 at 24, with the current document on top at 25. F1 stays, which is what Ctrl+Home returns
  // to.
  PushBack(state_);
  EXPECT_EQ(host::RTrim(Row(25)), "Warning: stack overflow. reorganizing stack.");
  EXPECT_EQ(state_.backStack.Depth(), 25);
  EXPECT_EQ(state_.backStack.At(1).file, "F1");
  EXPECT_EQ(state_.backStack.At(2).file, "F3");
  EXPECT_EQ(state_.backStack.At(24).file, "F25");
  EXPECT_EQ(state_.backStack.At(25).file, File("ZDT.TOC"));
}

TEST_F(Session, StepsAlongTheModuleList) {
  ASSERT_TRUE(Start());
  Do(key::kF5);  // the contents have no previous module
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  Do(key::kF6);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  Do(key::kF6);
  EXPECT_EQ(state_.currentFile, File("ZDT00002.ZDX"));
  Do(key::kF6);  // after the last module: the keyword index
  EXPECT_EQ(state_.currentFile, File("ZDT.KYW"));
  Do(key::kF6);
  EXPECT_EQ(state_.currentFile, File("ZDT.KYW"));
  Do(key::kF5);
  EXPECT_EQ(state_.currentFile, File("ZDT00002.ZDX"));
  // Stepping along the list never pushes a place, unlike following a link.
  EXPECT_EQ(state_.backStack.Depth(), 0);
}

TEST_F(Session, PagesIntoTheNextAndPreviousModule) {
  ASSERT_TRUE(Start());
  Do(key::kF6);  // A: 30 lines
  Do(key::kPgDn);
  EXPECT_EQ(state_.view.cursorLine, 22);
  Do(key::kPgDn);
  EXPECT_EQ(state_.view.cursorLine, 30);
  EXPECT_EQ(host::RTrim(Row(25)), "Hint: press Page Down for next module");
  Do(key::kPgDn);
  EXPECT_EQ(state_.currentFile, File("ZDT00002.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 1);
  Do(key::kPgUp);  // on line 1: the previous module, on its last line
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 30);
  // The last 21 of 30 lines begin at 30 - 21 + 1 = 10.
  EXPECT_EQ(state_.view.topLine, 10);
  Do(key::kUp);
  EXPECT_EQ(state_.view.cursorLine, 29);
}

TEST_F(Session, TopReturnsToTheFirstPlaceAfterThreeLinks) {
  ASSERT_TRUE(Start());
  Follow(3, 1);
  Follow(1, 1);
  Follow(1, 1);
  EXPECT_EQ(state_.backStack.Depth(), 3);
  // One key undoes all three links. The second press finds the stack empty and must change
  // nothing.
  Do(key::kCtrlHome);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.backStack.Depth(), 0);
  Do(key::kCtrlHome);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
}

TEST_F(Session, ContentsDoNotPushSoEscReturnsBeforeTheLastLink) {
  ASSERT_TRUE(Start());
  Follow(3, 1);  // contents -> A
  Follow(1, 1);  // A -> B
  Do(key::kAltC);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  // Loading a module adds a line to the history, so an unchanged file shows that the second Alt+C
  // loaded nothing.
  const std::string history = ReadFile(state_.files.historyFile);
  Do(key::kAltC);  // shown already: not loaded again
  EXPECT_EQ(ReadFile(state_.files.historyFile), history);
  // The stack holds the contents and Chapter A. Alt+C added nothing, so Esc pops Chapter A and
  // leaves one place.
  Do(key::kEsc);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  EXPECT_EQ(state_.backStack.Depth(), 1);
}

TEST_F(Session, WritesFiveHistoryEntriesForContentsABEscEsc) {
  ASSERT_TRUE(Start());
  Follow(3, 1);
  Follow(1, 1);
  Do(key::kEsc);
  Do(key::kEsc);
  auto entry = [&](const std::string& name, const std::string& title) {
    return "\x11" + File(name) + ",1\x16" + title + "\x10\r\n";
  };
  EXPECT_EQ(ReadFile(state_.files.historyFile),
            entry("ZDT.TOC", "Test Book") + entry("ZDT00001.ZDX", "Chapter A") +
                entry("ZDT00002.ZDX", "Chapter B") + entry("ZDT00001.ZDX", "Chapter A") +
                entry("ZDT.TOC", "Test Book"));
}

TEST_F(Session, StepsThroughTheReferencesOfTheContentsWithF7AndF8) {
  ASSERT_TRUE(Start());
  Follow(3, 1);  // Chapter A
  // F7 and F8 first go back to the list the module was reached from, then follow the neighbouring
  // link there. One place is popped and one pushed, so the depth stays at 1 however many steps are
  // taken.
  Do(key::kF8);  // back to the contents, on to the next entry
  EXPECT_EQ(state_.currentFile, File("ZDT00002.ZDX"));
  EXPECT_EQ(state_.view.topLine, 3);
  Do(key::kF7);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  Do(key::kF7);  // at the first link: the same target again
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  EXPECT_EQ(state_.backStack.Depth(), 1);
}

TEST_F(Session, HopsBetweenLinksWithTabAndDefersTheRepaint) {
  ASSERT_TRUE(Start());
  CursorTo(1, 1);
  Do(key::kTab);
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.view.cursorCol, 1);
  // The hop only marks the repaint as owed, so several hops in a row need not each draw the
  // window.
  EXPECT_EQ(state_.ui.redrawPending, 1);
  Do(key::kTab);
  Do(key::kTab);
  EXPECT_EQ(state_.view.cursorLine, 5);
  EXPECT_EQ(state_.view.cursorCol, 5);
  Do(key::kTab);  // the last link: nothing moves
  EXPECT_EQ(state_.view.cursorCol, 5);
  Do(key::kShiftTab);
  EXPECT_EQ(state_.view.cursorLine, 4);
  CursorTo(1, 1);
  Do(key::kShiftTab);
  EXPECT_EQ(state_.view.cursorLine, 1);
}

TEST_F(Session, ShowsAnAboutBoxWithFiveOfSevenLinesAndWaitsForOk) {
  std::vector<std::string> lines = {"\x1bTAbout test"};
  for (int i = 1; i <= 7; ++i)
    lines.push_back(
        "\x1b"
        "Aline " +
        std::to_string(i));
  lines.push_back("text");
  book_.WriteLines("ZDT.TOC", lines);
  ASSERT_TRUE(Start());
  // The letter must be ignored; only Enter closes the box, and both keys have to be used up.
  backend_.Keys("a").Code(key::kEnter);
  Do(code::kAbout);
  EXPECT_TRUE(backend_.ScriptDone());
  // Drawn again before the wait, to look at the box.
  AboutBox(state_, 0);
  // Seven About lines in the book, but the box has room for five and the rest are dropped.
  EXPECT_EQ(state_.aboutCount, 5);
  EXPECT_EQ(state_.ui.screen.Text(4, 11, 1), "\xDA");
  EXPECT_EQ(state_.ui.screen.Text(21, 11, 1), "\xC0");  // 5 + 13 rows: 4 ... 21
  EXPECT_EQ(state_.ui.screen.Text(6, 36, 11), "About test ");
  // The About lines begin on row 7, so the fifth is on row 11, and the blank row 12 shows that no
  // sixth was drawn.
  EXPECT_EQ(state_.ui.screen.Text(11, 13, 6), "line 5");
  EXPECT_EQ(host::RTrim(state_.ui.screen.Text(12, 13, 57)), "");
  EXPECT_EQ(host::Trim(state_.ui.screen.Text(13, 12, 58)), kProductTitle);
  EXPECT_EQ(state_.ui.screen.Text(17, 26, 17), "Available memory ");
}

TEST_F(Session, PlacesTheOkButtonOfThreeAboutLinesOnRow18) {
  ASSERT_TRUE(Start());
  state_.aboutCount = 3;
  backend_.Code(key::kEnter);
  // With 1 the box waits for OK and is taken away again; with 0 it is drawn and left on the
  // screen, where its corners can be checked.
  AboutBox(state_, 1);
  // The box is gone again; draw it without waiting to see it.
  backend_.Code(key::kEnter);
  ScrollTextWindow(state_, 0);
  state_.ui.redrawPending = 0;
  AboutBox(state_, 0);
  // Three lines and 13 fixed rows make 16, from row 4 to row 19; the button sits on the row above
  // the border.
  EXPECT_EQ(state_.ui.screen.Text(19, 11, 1), "\xC0");
  EXPECT_EQ(state_.ui.screen.Text(19, 70, 1), "\xD9");
}

TEST_F(Session, WaitsWithTheOkButtonOnRow18UntilEnterOrAClickOnIt) {
  ASSERT_TRUE(Start());
  state_.aboutCount = 3;
  state_.ui.redrawPending = 1;  // a repaint still owed must not wipe the box
  std::vector<std::string> seen;
  // The box is gone when AboutBox returns, so the screen is recorded while the box waits, each
  // time a key is taken.
  backend_.OnKeyTaken([&](const host::DosKey&) {
    seen.push_back(state_.ui.screen.Text(17, 11, 2) + state_.ui.screen.Text(18, 35, 11) +
                   state_.ui.screen.Text(19, 11, 1));
  });
  // Clicks beside the button and a key other than Enter change nothing.
  backend_.Pause(1).Keys("a").Click(18, 36).Click(18, 45).Click(17, 40).Click(18, 44);
  AboutBox(state_, 1);
  EXPECT_TRUE(backend_.ScriptDone());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], "\xC3\xC4 \xAE   OK   \xAF\xC0");
  EXPECT_EQ(Row(18), "\xBA" + host::PadRight(state_.document.Line(16), 78).substr(0, 78) + "\xB2");
}

TEST_F(Session, ShowsTheWaitHintBeforeReadingAFileUnlessKeysAreAhead) {
  ASSERT_TRUE(Start());
  CursorTo(3, 1);
  Do(key::kEnter);
  // Asked of the backend's picture and not of Row(), which already holds what was drawn after the
  // load.
  EXPECT_EQ(host::RTrim(backend_.Shown().RowText(25)), "Please wait...");
  Do(key::kEsc);
  backend_.Keys("a");  // typed ahead: the hint comes with the next pause
  CursorTo(3, 1);
  Do(key::kEnter);
  EXPECT_EQ(host::RTrim(backend_.Shown().RowText(25)), "");
}

TEST_F(Session, DrawsTheWindowWhereRowAndColumnLinesPutIt) {
  book_.WriteLines("ZDT00001.ZDX", {"\x1bR5",
                                    "\x1b"
                                    "C4",
                                    "\x1bTSmall", "one", "two"});
  ASSERT_TRUE(Start());
  Follow(3, 1);
  EXPECT_EQ(state_.view.textTop, 5);
  // The last text row is 5 + 16 = 21, since textRows counts one less than the rows shown. The
  // frame lies just outside the text, on rows 4 and 22 and in column 3 on the left.
  EXPECT_EQ(state_.view.textRows, 16);
  EXPECT_EQ(Cell(4, 3).byte, 0xC9);
  EXPECT_EQ(Cell(4, 77).byte, 0xBB);
  EXPECT_EQ(Cell(5, 77).byte, 0x18);
  EXPECT_EQ(Cell(21, 77).byte, 0x19);
  EXPECT_EQ(Cell(22, 3).byte, 0xC8);
  EXPECT_EQ(state_.ui.screen.Text(5, 4, 3), "one");
  EXPECT_EQ(state_.ui.screen.Text(4, 37, 7), " Small ");
  // Nothing of the contents' larger window is left around the small one.
  EXPECT_EQ(Row(2), host::Space(80));
  EXPECT_EQ(Row(23), host::Space(80));
  EXPECT_EQ(Cell(10, 1), (host::ScreenCell{' ', 0x07}));
  // A menu's box reaches outside the small window; closing it leaves
  // nothing behind there.
  int menu = 1, entry = 1;
  backend_.Code(key::kEsc);
  // RunMenu is called directly here, so the test sets and clears menuMode as MainLoop would.
  state_.ui.menuMode = 1;
  RunMenu(state_, menu, entry);
  state_.ui.menuMode = 0;
  EXPECT_EQ(Cell(3, 2), (host::ScreenCell{' ', 0x07}));
  EXPECT_EQ(Cell(9, 2), (host::ScreenCell{' ', 0x07}));
  EXPECT_EQ(Cell(4, 3).byte, 0xC9);
  EXPECT_EQ(state_.ui.screen.Text(5, 4, 3), "one");
  Do(key::kEsc);
  EXPECT_EQ(Cell(2, 1).byte, 0xC9);
  EXPECT_EQ(Cell(5, 2).byte, 0x11);
}

TEST_F(Session, CoversTheBannerWhenTheContentsHaveASmallWindow) {
  book_.WriteLines("ZDT.TOC", {"\x1bTSmall book",
                               "\x1b"
                               "C20",
                               "entry"});
  ASSERT_TRUE(Start());
  // Text from column 20 puts the left frame in column 19. Columns 1 to 18 and 62 to 80 lie outside
  // the window and would still show the banner if only the window were painted.
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(state_.ui.screen.Text(row, 1, 18), host::Space(18)) << row;
    EXPECT_EQ(state_.ui.screen.Text(row, 62, 19), host::Space(19)) << row;
  }
}

TEST_F(Session, PutsTheThumbAndTheTitleWhereTheyBelong) {
  std::vector<std::string> lines = {"\x1bT" + std::string(40, 'T')};
  for (int i = 1; i <= 100; ++i) lines.push_back("line " + std::to_string(i));
  book_.WriteLines("ZDT00001.ZDX", lines);
  ASSERT_TRUE(Start());
  Follow(3, 1);
  // With its two blanks the title is 42 wide and begins at 40 - 42 / 2 = 19, just as the 11 of "
  // Test Book " begin at 40 - 5 = 35.
  EXPECT_EQ(state_.ui.screen.Text(2, 19, 3), " TT");
  CursorTo(50, 1);
  KeepCursorInView(state_.document, state_.view);
  ScrollTextWindow(state_, 0);
  EXPECT_EQ(state_.view.thumbRow, 13);
  EXPECT_EQ(Cell(13, 80).byte, ' ');
  EXPECT_EQ(Cell(4, 80).byte, 0xB2);
  CursorTo(100, 1);
  // Moving the thumb needs no repaint of the text; its old cell must turn back into track.
  UpdateCursor(state_);
  EXPECT_EQ(state_.view.thumbRow, 22);
  EXPECT_EQ(Cell(13, 80).byte, 0xB2);
}

TEST_F(Session, SelectsWithShiftKeysAndShowsTheSelectionReversed) {
  ASSERT_TRUE(Start());
  Do(key::kF6);
  CursorTo(3, 10);
  // Three steps left of column 10 put the cursor on 7. The selection covers the three columns
  // passed, 8 to 10, and leaves out the cursor's own cell.
  Do(key::kShiftLeft);
  Do(key::kShiftLeft);
  Do(key::kShiftLeft);
  int l1, c1, l2, c2;
  GetSelectionRange(state_.view, l1, c1, l2, c2);
  EXPECT_EQ(std::vector<int>({l1, c1, l2, c2}), std::vector<int>({3, 8, 3, 10}));
  const unsigned char reverse = host::MakeAttribute(kBarFore, kBarBack);
  const unsigned char normal = host::MakeAttribute(kTextFore, kTextBack);
  EXPECT_EQ(Cell(5, 8).attribute, normal);    // column 7
  EXPECT_EQ(Cell(5, 9).attribute, reverse);   // column 8
  EXPECT_EQ(Cell(5, 11).attribute, reverse);  // column 10
  EXPECT_EQ(Cell(5, 12).attribute, normal);
  // Once it spans two lines the selection takes whole lines, columns 1 to the window's width of
  // 78, whatever column it started in.
  Do(key::kShiftDown);
  GetSelectionRange(state_.view, l1, c1, l2, c2);
  EXPECT_EQ(std::vector<int>({l1, c1, l2, c2}), std::vector<int>({3, 1, 4, 78}));
  EXPECT_EQ(Cell(6, 79).attribute, reverse);
  EXPECT_EQ(Cell(7, 2).attribute, normal);
  Do(key::kDown);  // a plain movement drops it
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_EQ(Cell(5, 9).attribute, normal);
}

TEST_F(Session, PagesAShortDocumentToItsEnd) {
  book_.WriteLines("ZDT00001.ZDX", {"1", "2", "3", "4", "5"});
  ASSERT_TRUE(Start());
  Follow(3, 1);
  EXPECT_EQ(Row(8), "\xBA" + host::Space(78) + "\xB2");  // rows 3 + 5 on: blank
  CursorTo(3, 1);
  Do(key::kPgDn);
  // Page Down stops on the last line even when the whole document fits in the window, and the top
  // line does not move.
  EXPECT_EQ(state_.view.cursorLine, 5);
  EXPECT_EQ(state_.view.topLine, 1);
  EXPECT_EQ(host::RTrim(Row(25)), "Hint: press Page Down for next module");
}

TEST_F(Session, ExitDeletesTheWorkFilesButKeepsTheBookmarksAndClearsTheScreen) {
  const std::string work = stateHome_.Dir() + "zdk/";
  // Bookmarks as an earlier run would have left them; they must come through this run unchanged.
  stateHome_.WriteLines("zdk/{ZDT}BKM.TMP", {"mark"});
  // Notes typed, a module read, then Exit.
  backend_.Code(code::kViewNotepad).Keys("note").Code(key::kAltC);
  // Tab reaches the first link, Enter follows it and Esc returns; then the File menu's x asks for
  // Exit.
  backend_.Code(key::kTab).Code(key::kEnter).Code(key::kEsc).Code(key::kAltF).Keys("x");
  // The notes are asked about: Discard.
  backend_.Code(key::kRight).Code(key::kEnter);
  EXPECT_EQ(RunReader(state_, "", book_.Dir()), kExitNormal);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(state_.files.bookmarkFile, work + "{ZDT}BKM.TMP");
  EXPECT_EQ(ReadFile(state_.files.bookmarkFile), "mark\r\n");
  EXPECT_FALSE(FileExists(state_.files.notepadFile));
  EXPECT_FALSE(FileExists(state_.files.historyFile));
  // The run's directory went with them.
  EXPECT_EQ(stateHome_.Files(), (std::vector<std::string>{"zdk"}));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(work))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"{ZDT}BKM.TMP"}));
  EXPECT_TRUE(backend_.Closed());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), host::Space(80));
}

TEST_F(Session, OpensMenusByAltKeysF10AndClicksOnTitles) {
  // Alt+V, Esc; F10 reopens View; Esc; a click on "Help" opens Help; Exit
  // from there by moving right to File.
  backend_.Code(key::kAltV).Code(key::kEsc).Code(key::kF10);
  backend_.Code(key::kEsc).Click(1, 54).Code(key::kRight).Keys("X");
  EXPECT_EQ(RunReader(state_, "", book_.Dir()), kExitNormal);
  EXPECT_TRUE(backend_.ScriptDone());
  // Right from Help, the sixth menu, wraps round to File, the first; the capital X picks Exit as x
  // does.
  EXPECT_EQ(state_.menus.current, 1);
}

TEST_F(Session, ReopensTheLastMenuWithF10) {
  ASSERT_TRUE(Start());
  Do(key::kAltV);
  EXPECT_EQ(state_.ui.menuMode, 1);
  EXPECT_EQ(state_.menus.current, 3);
  int entry = 1;
  backend_.Code(key::kRight).Code(key::kEsc);  // View -> Search, then closed
  // RunMenu writes the menu it ended on back into menus.current, 3 becoming 4, which is how F10
  // knows what to reopen.
  EXPECT_EQ(RunMenu(state_, state_.menus.current, entry), code::kMenuCancelled);
  state_.ui.menuMode = 0;
  Do(key::kF10);
  EXPECT_EQ(state_.ui.menuMode, 1);
  EXPECT_EQ(state_.menus.current, 4);
  // Each Alt key only records its menu, so after the six of them the last, Help, is current.
  for (int code : {key::kAltF, key::kAltE, key::kAltV, key::kAltS, key::kAltN, key::kAltH})
    Do(code);
  EXPECT_EQ(state_.menus.current, 6);
}

TEST_F(Session, FollowsALinkByClickingTheCursorCell) {
  ASSERT_TRUE(Start());
  CursorTo(3, 1);
  UpdateCursor(state_);
  backend_.Click(5, 2);
  int code = ReadKey(state_.ui, 0, 0);
  ASSERT_EQ(code, key::kLeftClick);
  HandleViewerClick(state_, code);
  // The code is changed through the argument; kNone tells the main loop that nothing is left to
  // dispatch.
  EXPECT_EQ(code, code::kNone);
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
}

TEST_F(Session, SelectsByDraggingTheMouse) {
  ASSERT_TRUE(Start());
  backend_.Press(3, 5).Pause(2).Move(4, 10).Pause(2).Release(4, 10);
  int code = ReadKey(state_.ui, 0, 0);
  ASSERT_EQ(code, key::kLeftClick);
  HandleViewerClick(state_, code);
  EXPECT_TRUE(state_.view.selectionActive);
  EXPECT_EQ(state_.view.selAnchorLine, 1);
  EXPECT_EQ(state_.view.selAnchorCol, 4);
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 9);
  // A click without a drag leaves no selection.
  backend_.Click(5, 5);
  code = ReadKey(state_.ui, 0, 0);
  HandleViewerClick(state_, code);
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_EQ(state_.view.cursorLine, 3);
}

TEST_F(Session, MovesByTheScrollBarArrowsAndTrack) {
  ASSERT_TRUE(Start());
  Do(key::kF6);  // 30 lines
  // Row 23 of the last column is the down arrow and row 3 the up arrow; each click moves the
  // cursor one line.
  backend_.Click(23, 80);
  int code = ReadKey(state_.ui, 0, 0);
  HandleViewerClick(state_, code);
  EXPECT_EQ(state_.view.cursorLine, 2);
  backend_.Click(13, 80);  // the track: (13 - 3) * 30 / 18
  code = ReadKey(state_.ui, 0, 0);
  HandleViewerClick(state_, code);
  EXPECT_EQ(state_.view.cursorLine, 16);
  backend_.Click(3, 80);
  code = ReadKey(state_.ui, 0, 0);
  HandleViewerClick(state_, code);
  EXPECT_EQ(state_.view.cursorLine, 15);
}

TEST_F(Session, OpensTheHelpBookWithF1OrSaysItIsMissing) {
  ASSERT_TRUE(Start());
  backend_.Code(key::kEnter);  // OK to "Detailed help is not available"
  Do(key::kF1);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  // No place was pushed for the help that could not be shown.
  EXPECT_EQ(state_.backStack.Depth(), 0);

  book_.WriteLines("ZDT.HLP", {"\x1bTReader help", Link("ZDT.HLP,3", "keys"), "", "Keys"});
  // Set by hand, because the help file was written only after the reader had started.
  state_.files.helpBook = File("ZDT.HLP");
  Do(key::kF1);
  EXPECT_EQ(state_.currentFile, File("ZDT.HLP"));
  EXPECT_EQ(state_.backStack.Depth(), 1);
  Follow(1, 1);  // a link into the same file only moves the cursor
  EXPECT_EQ(state_.currentFile, File("ZDT.HLP"));
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.backStack.Depth(), 2);
  Do(key::kEsc);
  EXPECT_EQ(state_.view.cursorLine, 1);
  Do(key::kEsc);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
}

TEST_F(Session, TogglesInsertBeepsOnCutAndIgnoresTypingOutsideTheNotepad) {
  ASSERT_TRUE(Start());
  Do(key::kIns);
  EXPECT_EQ(state_.ui.insertMode, 0);
  Do(key::kIns);
  EXPECT_EQ(state_.ui.insertMode, 1);
  CursorTo(3, 1);
  Do(key::kShiftRight);
  Do(key::kCtrlT);
  // Cut warns with one beep outside the notepad and keeps the selection.
  EXPECT_EQ(backend_.Beeps(), 1);
  EXPECT_TRUE(state_.view.selectionActive);
  const std::string before = Row(5);
  // With a selection standing in the contents, none of these codes may change the text, switch the
  // document or leave a hint.
  for (int c :
       {int{'a'}, key::kBackspace, key::kCtrlY, key::kDel, key::kCtrlC, code::kAppendToNotepad,
        key::kShiftIns, code::kMenuDisabled, code::kMenuCancelled, code::kMenuOpened})
    Do(c);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(Row(5), before);
  EXPECT_EQ(Row(25), host::Space(80));
}

TEST_F(Session, GoesBackWithTheRightButton) {
  ASSERT_TRUE(Start());
  Follow(3, 1);
  // The right button stays down over two pauses. However long it is held, it goes back one place,
  // and the keys after it must still be read for Exit.
  backend_.Press(10, 10, 1).Pause(2).Release(10, 10, 1).Code(key::kAltF).Keys("x");
  MainLoop(state_);
  EXPECT_EQ(state_.currentFile, File("ZDT.TOC"));
  EXPECT_EQ(state_.backStack.Depth(), 0);
}

TEST_F(Session, ShowsTheSearchHintInModulesReachedFromTheResults) {
  ASSERT_TRUE(Start());
  WriteFile(state_.files.resultsFile, Crlf({"\x1bTSearch Results", Link("ZDT00001.ZDX,1", "A")}));
  std::string results = "{ZDT}SRC.TMP";
  LoadModule(state_, results);
  Follow(1, 1);
  // Steps on from the module the result led to; the module reached this way, which no result
  // names, shows the search hint as well.
  Do(key::kF6);
  EXPECT_EQ(state_.currentFile, File("ZDT00002.ZDX"));
  EXPECT_EQ(host::RTrim(Row(25)), "Hint: F3=Find Hit   F7=Prev Hit Module    F8=Next Hit Module");
}

TEST_F(Session, ShowsPopUpHelpForAMenuEntryAndReturnsToTheMenu) {
  book_.WriteLines("ZDTPOP.HLP", {"\x1bH516", "Exit ends the reader."});
  ASSERT_TRUE(Start());
  state_.ui.popupHelpFile = File("ZDTPOP.HLP");
  int menu = 1, entry = 6;
  // F1 opens the help on the entry, the first Enter closes it, and the second chooses Exit in the
  // menu, which is still open on entry 6.
  backend_.Code(key::kF1).Code(key::kEnter).Code(key::kEnter);
  state_.ui.menuMode = 1;
  EXPECT_EQ(RunMenu(state_, menu, entry), code::kExit);
  EXPECT_TRUE(backend_.ScriptDone());
}

// A program that records its arguments, one per line, in the file ARGS.
void WriteRecorder(const TempDirectory& book, const std::string& name, const std::string& marker) {
  // One argument per line, so a path broken at a blank would show up as two lines.
  book.Write(name,
             "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + book.Path(marker) + "'\n");
  // Without the execute bit the script could not be started as a program.
  chmod(book.Path(name).c_str(), 0755);
}

TEST_F(Session, ShowsAPictureWithTheViewerAndTheFullPath) {
  book_.Write("pics/photo.pcx", "not really");
  book_.WriteLines("ZDT00001.ZDX", {"\x1b"
                                    "D pics",
                                    Link("PHOTO.PCX", "picture")});
  WriteRecorder(book_, "zdtp", "ARGS");
  ASSERT_TRUE(Start());
  Follow(3, 1);
  // The D line names the directory to look in, and the link's capitals still find the lower-case
  // file. The viewer gets the full path as its one argument.
  Follow(1, 1);
  EXPECT_EQ(backend_.Suspends(), 1);
  EXPECT_EQ(book_.Read("ARGS"), book_.Path("pics/photo.pcx") + "\n");
  EXPECT_EQ(state_.currentFile, File("ZDT00001.ZDX"));
  // Only the link to the module pushed a place; showing a picture keeps the document and the
  // stack.
  EXPECT_EQ(state_.backStack.Depth(), 1);
  EXPECT_EQ(host::RTrim(Row(25)), "HINT: Press Escape to go back");
}

TEST_F(Session, RunsAProgramWhoseNameCannotChangeTheCommand) {
  // A blank, both kinds of quotes and a command substitution in one name: the program runs only if
  // the whole name reaches the shell as a single literal word.
  const std::string name = "a b'$(touch INJECTED)\".exe";
  book_.Write(name, "#!/bin/sh\necho ran > '" + book_.Path("RAN") + "'\n");
  chmod(book_.Path(name).c_str(), 0755);
  book_.WriteLines("ZDT00001.ZDX", {Link("A B'$(TOUCH INJECTED)\".EXE", "run")});
  ASSERT_TRUE(Start());
  Follow(3, 1);
  // The box does not open on OK, so Left has to be pressed before Enter.
  backend_.Pause(1).Code(key::kLeft).Code(key::kEnter);  // OK in the RUN PROGRAM box, once shown
  Follow(1, 1);
  EXPECT_EQ(book_.Read("RAN"), "ran\n");
  EXPECT_FALSE(book_.Exists("INJECTED"));
  EXPECT_EQ(backend_.Suspends(), 1);
}

TEST_F(Session, NeverLetsTheShellSearchThePathForAProgram) {
  // A name with a drive is left as it is by the qualification: without a
  // directory in front, the shell would run a namesake from PATH.
  book_.Write("bin/A:TOOL.EXE", "#!/bin/sh\necho ran > '" + book_.Path("RAN") + "'\n");
  chmod(book_.Path("bin/A:TOOL.EXE").c_str(), 0755);
  // The directory with the namesake comes first on the PATH, so a bare name given to the shell
  // would find it at once.
  ScopedEnv path("PATH", (book_.Path("bin") + ":/usr/bin:/bin").c_str());
  book_.WriteLines("ZDT00001.ZDX", {Link("A:TOOL.EXE", "run")});
  ASSERT_TRUE(Start());
  Follow(3, 1);
  backend_.Code(key::kEnter);  // OK in the message: no such program in the book
  Follow(1, 1);
  EXPECT_EQ(backend_.Suspends(), 0);
  EXPECT_FALSE(book_.Exists("RAN"));
  EXPECT_EQ(LaunchPath(state_, "PIC.PCX"), book_.Path("PIC.PCX"));
  // A shell searches the PATH only for names without a slash, so the "./" in front ties the name
  // to the current directory.
  EXPECT_EQ(LaunchPath(state_, "A:PIC.PCX"), "./A:PIC.PCX");
}

}  // namespace
}  // namespace zdt
