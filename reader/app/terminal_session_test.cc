// The reader at home in today's terminals, in whole sessions on the headless
// display through the main loop: accented letters typed as UTF-8, the keys
// of less and info, the mouse wheel, a terminal larger than the screen, and
// the start at a topic or with a search.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/basic_text.h"
#include "host/file_tree.h"
#include "host/headless_backend.h"
#include "reader/app/main_loop.h"
#include "reader/app/start_place.h"
#include "reader/app/startup.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/list_views.h"
#include "reader/views/notepad.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Link;

std::string Listed(const std::string& name) { return host::PadRight(name, 72); }

class TerminalSession : public test_support::ReaderSession {
 protected:
  TerminalSession() {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", host::Space(29) + "Table of contents", "",
                                 Link("ZDT00001.ZDX,1", " Cities"),
                                 Link("ZDT00002.ZDX,5", "   Printing the text"),
                                 Link("ZDT00002.ZDX,9", "   Printers")});
    std::vector<std::string> cities = {"\x1bTCities", "Z\x81rich lies on a lake.",
                                       "Paris and Lyon.", "Also ZURICH (no accent) and Z\x9ARICH."};
    for (int i = 4; i <= 60; ++i) cities.push_back("City line " + std::to_string(i));
    book_.WriteLines("ZDT00001.ZDX", cities);
    std::vector<std::string> print = {"\x1bTPrinting"};
    for (int i = 1; i <= 30; ++i) print.push_back("Print line " + std::to_string(i));
    book_.WriteLines("ZDT00002.ZDX", print);
    book_.WriteLines("ZDT.KYW", {"\x1bTKeyword Index", Link("ZDT00002.ZDX,7", "printer ports"),
                                 Link("ZDT00001.ZDX,3", "Z\x81rich")});
    book_.WriteLines("ZDT.MFL", {Listed("ZDT.TOC"), Listed("ZDT00001.ZDX"), Listed("ZDT00002.ZDX"),
                                 Listed("ZDT.KYW")});
    book_.WriteLines("ZDT.HLP", {"\x1bTReader help", "How to read a book."});
  }

  void Start() { ASSERT_TRUE(StartReader(state_, "", book_.Dir())); }
  // Runs the main loop over the script given so far, ended by File > Exit
  // (and Discard, when the notepad holds notes).
  void Run(bool notes = false) {
    backend_.Code(key::kAltF).Keys("x");
    if (notes) backend_.Code(key::kRight).Code(key::kEnter);
    MainLoop(state_);
  }
  void Open(const std::string& module, int line = 1) {
    std::string name = module;
    LoadModule(state_, name);
    CursorTo(line, 1);
    state_.view.topLine = 1;
  }
  std::string Line(int n) const { return host::RTrim(state_.document.Line(n)); }
  std::string Hint() const { return host::RTrim(Row(25)); }
};

TEST_F(TerminalSession, TypedAccentedLettersReachAFieldAndFindFindsThemInEitherCase) {
  Start();
  Open("ZDT00001.ZDX");
  // "zürich" typed in FIND: the ü arrives as UTF-8 and is kept as code page
  // 437; the search ignores case in ü and Ü as in z and Z.
  backend_.Code(key::kCtrlF).Bytes("z\xC3\xBCrich").Code(key::kEnter);
  Run();
  EXPECT_EQ(state_.searchSettings, "  XXz\x81rich");
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.view.cursorCol, 29);
  EXPECT_EQ(host::Mid(state_.document.Line(3), 29, 6), "Z\x9ARICH");
}

TEST_F(TerminalSession, TheNotepadTakesAccentedLettersAndTheReaderKeysAsText) {
  Start();
  ShowListView(state_, state_.files.notepadFile, "Notepad");
  ASSERT_TRUE(InNotepad(state_));
  CursorTo(1, 1);
  backend_.Bytes("Caf\xC3\xA9 cr\xC3\xA8me \xC3\x9F").Keys(" /nqbgG?");
  // Alt+C leaves the notepad, which writes it.
  backend_.Code(key::kAltC);
  Run(true);
  const std::string saved = test_support::ReadFile(state_.files.notepadFile);
  EXPECT_EQ(
      saved.substr(0, saved.find("\r\n", 11) + 2),
      "\x1bTNotepad\r\n" + host::PadRight("Caf\x82 cr\x8Ame \xE1 /nqbgG?", kLineWidth) + "\r\n");
}

TEST_F(TerminalSession, TheKeysOfLessAndInfoMoveThroughTheBook) {
  Start();
  Open("ZDT00001.ZDX", 5);
  // G and g: the last and the first line.
  backend_.Keys("G");
  std::vector<int> lines;
  backend_.OnKeyTaken([&](const host::DosKey&) { lines.push_back(state_.view.cursorLine); });
  backend_.Keys("g").Keys(" ").Keys(" ").Keys("b").Keys("x");
  Run();
  // The lines seen as each next key was taken: after G, g, Space, Space, b,
  // and the x that does nothing.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[1], 60);
  EXPECT_EQ(lines[2], 1);
  EXPECT_EQ(lines[3], 22);
  EXPECT_EQ(lines[4], 43);
  EXPECT_EQ(lines[5], 22);
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT00001.ZDX"));
}

TEST_F(TerminalSession, SlashFindsNFindsAgainQuestionMarkHelpsAndQExits) {
  Start();
  Open("ZDT00001.ZDX");
  std::vector<std::string> boxes;
  backend_.OnKeyTaken([&](const host::DosKey&) { boxes.push_back(host::Trim(Row(5))); });
  backend_.Keys("/").Keys("paris").Code(key::kEnter);
  backend_.Keys("n");          // no more matches: the message box
  backend_.Code(key::kEnter);  // its OK
  backend_.Keys("?");          // the help book
  backend_.Keys("q");          // Exit
  MainLoop(state_);            // ends by q alone
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("FIND"), std::string::npos) << boxes[1];
  EXPECT_EQ(state_.searchSettings, "  XXparis");
  // The help book was opened from the match.
  EXPECT_EQ(state_.moduleTitle, "Reader help");
  EXPECT_EQ(state_.backStack.Top().file, book_.Path("ZDT00001.ZDX"));
  EXPECT_EQ(state_.backStack.Top().cursorLine, 2);
  EXPECT_TRUE(backend_.ScriptDone());
}

TEST_F(TerminalSession, EachWheelStepScrollsThreeLinesAndMovesTheCursorOnlyOutOfTheWindow) {
  Start();
  Open("ZDT00001.ZDX", 10);
  struct Seen {
    int top, cursor;
  };
  std::vector<Seen> seen;
  backend_.OnKeyTaken([&](const host::DosKey&) {
    seen.push_back({state_.view.topLine, state_.view.cursorLine});
  });
  backend_.Wheel(1).Wheel(2).Wheel(-1);
  // The terminal's own reports, through the decoder: down, up.
  backend_.Bytes("\x1b[<65;10;10M").Bytes("\x1b[<64;10;10M");
  backend_.Wheel(20).Wheel(-30);
  Run();
  ASSERT_GE(seen.size(), 8u);
  // Seen as the key after each step is taken.
  EXPECT_EQ(seen[1].top, 4);  // down: the cursor (10) still shows
  EXPECT_EQ(seen[1].cursor, 10);
  EXPECT_EQ(seen[3].top, 10);  // two more: the cursor at the window's top
  EXPECT_EQ(seen[3].cursor, 10);
  EXPECT_EQ(seen[4].top, 7);   // up
  EXPECT_EQ(seen[5].top, 10);  // the decoded down
  EXPECT_EQ(seen[6].top, 7);   // and up
  // Far down: the window stops at the end; the cursor keeps to its top.
  EXPECT_EQ(state_.view.topLine, 1);
  EXPECT_EQ(state_.view.cursorLine, 21);
}

// A larger terminal is the reader's screen, all of it: a click means the
// cell it is on, and after a resize the screen is laid out on the new size.
TEST_F(TerminalSession, ALargerTerminalIsTheScreenAndAClickMeansItsCell) {
  backend_.Resize(40, 120);
  Start();
  Open("ZDT00001.ZDX");
  // The window 90 columns wide in the middle: its text from column 16.  A
  // click on line 3, column 5 of the text.
  backend_.Click(5, 20);
  backend_.Resize(30, 100);
  backend_.Code(key::kF10).Code(key::kEsc);
  Run();
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.view.cursorCol, 5);
  EXPECT_EQ(state_.ui.screen.Size(), (host::GridSize{30, 100}));
  EXPECT_EQ(backend_.ShownPlace().rowOffset, 0);
  EXPECT_EQ(backend_.ShownPlace().columnOffset, 0);
}

TEST_F(TerminalSession, TheScreenFillsA120By40Terminal) {
  backend_.Resize(40, 120).Code(key::kF10);
  Start();
  ASSERT_EQ(ReadKey(state_.ui, 0, 0), key::kF10);
  Refresh(state_.ui);
  EXPECT_EQ(backend_.TerminalRow(1), Row(1));
  EXPECT_EQ(Row(1).size(), 120u);
  EXPECT_EQ(Row(1).substr(0, 5), " File");
  EXPECT_EQ(state_.view.textRows, 35);
  EXPECT_EQ(backend_.TerminalRow(39), Row(39));
  EXPECT_EQ(Row(39).substr(14, 2), "\xC8\xCD");  // the frame in column 15
}

struct TopicCase {
  std::string topic, file;
  int line;
};

TEST_F(TerminalSession, ATopicOpensTheFirstKeywordElseTheFirstHeadingThatBeginsWithIt) {
  const std::vector<TopicCase> cases = {
      {"printer", "ZDT00002.ZDX", 7},   // the keyword "printer ports"
      {"PRINTING", "ZDT00002.ZDX", 5},  // no keyword: the heading
      {"print", "ZDT00002.ZDX", 7},     // the keyword comes first
      {"z\x9A", "ZDT00001.ZDX", 3},     // letter case aside, accents too
      {"cit", "ZDT00001.ZDX", 1},
  };
  Start();
  for (const TopicCase& c : cases) {
    state_.backStack.Clear();
    Open("ZDT.TOC");
    OpenStartPlace(state_, StartPlaceOf({c.topic}));
    EXPECT_EQ(state_.currentFile, book_.Path(c.file)) << c.topic;
    EXPECT_EQ(state_.view.cursorLine, c.line) << c.topic;
    EXPECT_EQ(Hint(), "HINT: Press Escape to go back") << c.topic;
    Do(key::kEsc);
    EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC")) << c.topic;
  }
}

TEST_F(TerminalSession, AnUnknownTopicLeavesTheContentsAndSaysSo) {
  Start();
  OpenStartPlace(state_, StartPlaceOf({"gardening", "tips"}));
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC"));
  EXPECT_EQ(Hint(), "Hint: no keyword or heading of this book begins with \"gardening tips\"");
  EXPECT_EQ(state_.backStack.Depth(), 0);
}

TEST_F(TerminalSession, ATopicPassesOverAKeywordIndexOutsideTheBookOrFailingToBeRead) {
  // Either way the keyword index names no keyword: the topic goes to the
  // heading "Printers" of the contents rather than to the keyword.
  test_support::TempDirectory outside(test_support::TempDirectory::kStay);
  outside.WriteLines("KEYWORDS", {"\x1bTKeyword Index", Link("ZDT00001.ZDX,3", "printer ports")});
  (void)std::remove(book_.Path("ZDT.KYW").c_str());
  ASSERT_EQ(symlink(outside.Path("KEYWORDS").c_str(), book_.Path("ZDT.KYW").c_str()), 0);
  Start();
  for (int unreadable = 0; unreadable <= 1; ++unreadable) {
    SCOPED_TRACE(unreadable);
    if (unreadable == 1) {
      // /proc/self/mem: a regular file that reads as an I/O error.
      state_.files.keywordFile = "/proc/self/mem";
      state_.files.bookTrees.push_back(host::RealDirectory("/proc/self/"));
    }
    state_.backStack.Clear();
    Open("ZDT.TOC");
    OpenStartPlace(state_, StartPlaceOf({"printer"}));
    EXPECT_EQ(state_.currentFile, book_.Path("ZDT00002.ZDX"));
    EXPECT_EQ(state_.view.cursorLine, 9);
  }
}

TEST_F(TerminalSession, SearchAtStartShowsTheResultsOrSaysThereAreNone) {
  Start();
  OpenStartPlace(state_, StartPlaceOf({"--search", "Print", "line", "3"}));
  EXPECT_EQ(state_.currentFile, state_.files.resultsFile);
  EXPECT_EQ(state_.searchSettings, "  XXPrint line 3");
  EXPECT_EQ(state_.document.LinkCount(), 1);
  EXPECT_EQ(Hint(), "HINT: Press Escape to go back");
  EXPECT_EQ(Row(3),
            "\xBA" + host::PadRight("Search all modules for \"Print line 3\"", 78) + "\x18");
  Do(key::kEsc);
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC"));

  OpenStartPlace(state_, StartPlaceOf({"--search", "zymurgy"}));
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC"));
  EXPECT_EQ(Hint(), "No match found for \"zymurgy\"");
}

TEST(StartPlaceOf, ShouldReadTheWordsAfterTheBook) {
  EXPECT_EQ(StartPlaceOf({}).kind, StartPlace::Kind::kContents);
  EXPECT_EQ(StartPlaceOf({"  "}).kind, StartPlace::Kind::kContents);
  const StartPlace topic = StartPlaceOf({"getting", "started"});
  EXPECT_EQ(topic.kind, StartPlace::Kind::kTopic);
  EXPECT_EQ(topic.text, "getting started");
  const StartPlace search = StartPlaceOf({"--search", "red", "car"});
  EXPECT_EQ(search.kind, StartPlace::Kind::kSearch);
  EXPECT_EQ(search.text, "red car");
}

}  // namespace
}  // namespace zdt
