// The reader on screens of other sizes than the PC's 80 x 25: every row
// between the menu bar and the hint line is the text window's, the hint
// line is the last row, and menus, dialogs, the notepad and help work.
#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "reader/toolkit/command_codes.h"
#include "reader/app/main_loop.h"
#include "reader/app/startup.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/list_views.h"
#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"

namespace zdt {
namespace {

using test_support::Link;

class ScreenSize : public test_support::ReaderSession {
 protected:
  ScreenSize() {
    std::vector<std::string> toc = {"\x1bTTest Book", "Contents", Link("ZDT00001.ZDX,1", "Chapter")};
    for (int i = 1; i <= 60; ++i) toc.push_back("Contents line " + std::to_string(i));
    book_.WriteLines("ZDT.TOC", toc);
    book_.WriteLines("ZDT00001.ZDX", {"\x1bTChapter", "Chapter text"});
    book_.WriteLines("ZDT.MFL", {host::PadRight("ZDT.TOC", 72), host::PadRight("ZDT00001.ZDX", 72)});
    book_.WriteLines("ZDT.HLP", {"\x1bTReader help", "Keys"});
  }
  // The reader started on a terminal of this size.
  void Start(int rows, int columns) {
    Resize(rows, columns);
    ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
    state_.files.helpBook = book_.Path("ZDT.HLP");
  }
  // The terminal resized, and the reader told at its next read of a key.
  void Resize(int rows, int columns) {
    backend_.Resize(rows, columns).Code(key::kF10);
    ASSERT_EQ(ReadKey(state_.ui, 0, 0), key::kF10);
  }
  std::string Hint() const { return host::RTrim(Row(24)); }
};

TEST_F(ScreenSize, At80x24TheWindowHasOneRowFewerAndTheHintIsOnTheLastRow) {
  Start(24, 80);
  EXPECT_EQ(state_.view.textRows, 19);
  EXPECT_EQ(state_.view.textWidth, 78);
  EXPECT_EQ(Row(2).substr(0, 1), "\xC9");
  EXPECT_EQ(Row(3), "\xBA" + host::PadRight("Contents", 78) + "\x18");
  EXPECT_EQ(Row(22).substr(79, 1), "\x19");  // the scroll bar's last arrow
  EXPECT_EQ(Row(23), "\xC8" + host::RepeatChar(78, '\xCD') + "\xBC");
  EXPECT_EQ(Row(24), host::PadRight("Hint: place cursor on a hypertext link and press enter", 80));
  // A page is the window's 20 lines.
  Do(key::kPgDn);
  EXPECT_EQ(state_.view.topLine, 21);
  EXPECT_EQ(Row(3).substr(1, 17), "Contents line 19 ");

  // A whole run: a menu opened and closed, Find cancelled, the notepad
  // typed into, help and back, Exit; at every key the frame's last row and
  // the hint line stand where they belong.
  std::vector<std::string> frameRows, hintRows;
  std::vector<host::GridSize> sizes;
  backend_.OnKeyTaken([&](const host::DosKey&) {
    frameRows.push_back(Row(23));
    hintRows.push_back(Row(24));
    sizes.push_back(state_.ui.screen.Size());
  });
  backend_.Code(key::kAltF).Code(key::kEsc);
  backend_.Code(key::kCtrlF).Keys("line").Code(key::kEsc);
  backend_.Code(code::kViewNotepad).Keys("note").Code(key::kAltC);
  backend_.Code(key::kF1).Code(key::kEsc);
  backend_.Code(key::kAltF).Keys("x");
  // The notes are asked about: Discard.
  backend_.Code(key::kRight).Code(key::kEnter);
  EXPECT_EQ(RunReader(state_, "", book_.Dir()), kExitNormal);
  EXPECT_TRUE(backend_.ScriptDone());
  ASSERT_FALSE(frameRows.empty());
  for (size_t k = 0; k < frameRows.size(); ++k) {
    EXPECT_EQ(frameRows[k], "\xC8" + host::RepeatChar(78, '\xCD') + "\xBC") << k;
    EXPECT_NE(hintRows[k].substr(0, 1), "\xC8") << k;
    EXPECT_EQ(sizes[k], (host::GridSize{24, 80})) << k;
  }
  EXPECT_EQ(state_.view.textRows, 19);
}

// A terminal resized while the reader runs: the screen laid out anew at
// the next key, the cursor's line kept in the window.
TEST_F(ScreenSize, AResizedTerminalGetsTheScreenLaidOutAnew) {
  Start(25, 80);
  state_.view.cursorLine = 40;
  Do(code::kLastLine);
  Resize(40, 100);
  EXPECT_EQ(state_.ui.screen.Size(), (host::GridSize{40, 100}));
  EXPECT_EQ(state_.view.textRows, 35);
  EXPECT_EQ(state_.view.textWidth, kLineWidth);
  EXPECT_EQ(state_.view.textLeft, 6);
  EXPECT_EQ(Row(1).substr(0, 5), " File");
  EXPECT_EQ(Row(39).substr(4, 3), "\xC8\xCD\xCD");  // the frame in column 5
  EXPECT_EQ(Row(40), host::Space(100));
  EXPECT_EQ(Row(3).substr(4, 1), "\xBA");
  const int last = state_.document.LineCount();
  EXPECT_GE(state_.view.bottomLine, last);
  EXPECT_EQ(state_.view.cursorLine, last);
  Resize(24, 80);
  EXPECT_EQ(state_.ui.screen.Size(), (host::GridSize{24, 80}));
  EXPECT_EQ(state_.view.textRows, 19);
  EXPECT_EQ(Row(23), "\xC8" + host::RepeatChar(78, '\xCD') + "\xBC");
}

// Larger screens: fifteen rows more at 100 x 40 than at 80 x 25, and the
// width up to the document's line width, the window in the middle.
TEST_F(ScreenSize, LargerScreensGiveTheWindowEveryRowAndTheLineWidth) {
  struct Case {
    int rows, columns, textRows, textWidth, textLeft;
  } cases[] = {{25, 80, 20, 78, 2}, {24, 80, 19, 78, 2}, {40, 100, 35, kLineWidth, 6},
               {60, 200, 55, kLineWidth, 56}, {30, 81, 25, 79, 2}};
  for (const Case& c : cases) {
    View view;
    view.screenRows = c.rows;
    view.screenColumns = c.columns;
    view.ResetGeometry();
    EXPECT_EQ(view.textRows, c.textRows) << c.rows << "x" << c.columns;
    EXPECT_EQ(view.textWidth, c.textWidth) << c.rows << "x" << c.columns;
    EXPECT_EQ(view.textLeft, c.textLeft) << c.rows << "x" << c.columns;
    EXPECT_TRUE(view.HasDefaultGeometry());
  }
  // A module's own window stays its own; the next load gets the default.
  Start(40, 100);
  EXPECT_EQ(state_.view.textRows, 35);
  std::string name = "ZDT00001.ZDX";
  LoadModule(state_, name);
  EXPECT_EQ(state_.view.textRows, 35);
  EXPECT_EQ(state_.view.textWidth, kLineWidth);
  // A module's own window keeps its margins: 5 rows above and below, 10
  // columns (and the line width) left and right, in the middle.
  book_.WriteLines("OWN.ZDX", {"\x1bR5", "\x1b" "C10", "own"});
  name = "OWN.ZDX";
  LoadModule(state_, name);
  EXPECT_EQ(state_.view.textTop, 5);
  EXPECT_EQ(state_.view.textRows, 31);
  EXPECT_EQ(state_.view.textWidth, 81);
  EXPECT_EQ(state_.view.textLeft, 10);
  book_.WriteLines("NARROW.ZDX", {"\x1b" "C2", "own"});
  name = "NARROW.ZDX";
  LoadModule(state_, name);
  EXPECT_EQ(state_.view.textWidth, kLineWidth);
  EXPECT_EQ(state_.view.textLeft, 6);
}

}  // namespace
}  // namespace zdt
