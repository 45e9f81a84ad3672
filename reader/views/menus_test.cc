/*
 * Drives the menus through a headless backend and checks returned codes, the table and screen
 * cells. A test queues keys or clicks first and then calls Run, which feeds them to RunMenu. The
 * fixture keeps the menu and entry on which RunMenu ended, so tests can check them besides the
 * result. Expected positions are literal screen coordinates and depend on the columns and widths
 * of the menu table.
 */
#include "reader/views/menus.h"

#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/toolkit/screen.h"
#include "reader/views/attach_views.h"
#include "reader/views/text_viewer.h"

namespace zdt {
namespace {

class MenuTest : public ::testing::Test {
 protected:
  // The table has to be built before DrawMenuBar, which reads the titles from it. Thirty lines
  // give clicks in the text window real lines to land on.
  MenuTest() {
    AttachViews(state_);
    StartScreen(state_.ui);
    BuildMenuTable(state_);
    for (int i = 1; i <= 30; ++i) state_.document.AppendLine("line " + std::to_string(i));
    state_.moduleTitle = "Doc";
    DrawMenuBar(state_);
    DrawTextFrame(state_);
    ScrollTextWindow(state_, 0);
  }
  // RunMenu on menu m from entry e; the menu and entry it ends on are kept.
  int Run(int m, int e = 1) {
    menu_ = m;
    entry_ = e;
    state_.ui.menuMode = 1;
    return RunMenu(state_, menu_, entry_);
  }
  host::ScreenCell Cell(int row, int column) const { return state_.ui.screen.At(row, column); }

  // Declared before state_, which is constructed from it; members are initialized in the order of
  // declaration.
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
  int menu_ = 0, entry_ = 0;
};

// The titles are spelled out again instead of being taken from the source table, so a change of
// layout has to be made in both places.
TEST_F(MenuTest, BuildsTheTableOfEveryMenu) {
  struct Title {
    const char* text;
    int column, width, count;
  } titles[] = {{"File", 2, 16, 6},    {"Edit", 10, 22, 9},     {"View", 19, 22, 8},
                {"Search", 28, 20, 4}, {"Navigate", 40, 18, 7}, {"Help", 53, 10, 2}};
  for (int m = 1; m <= 6; ++m) {
    const MenuTitle& t = state_.menus.titles[m];
    EXPECT_EQ(t.text, host::PadRight(titles[m - 1].text, 20));
    EXPECT_EQ(t.column, titles[m - 1].column);
    EXPECT_EQ(t.boxWidth, titles[m - 1].width);
    EXPECT_EQ(t.entryCount, titles[m - 1].count);
  }
  // Exit is entry 6, not 5, because the separator above it has a number of its own.
  const MenuEntry& exit = state_.menus.entries[1][6];
  EXPECT_EQ(exit.text, host::PadRight("Exit", 22));
  EXPECT_EQ(exit.code, code::kExit);
  EXPECT_EQ(exit.helpTopic, 516);
  const MenuEntry& separator = state_.menus.entries[5][5];
  EXPECT_EQ(separator.text, host::Space(22));
  EXPECT_EQ(separator.enabled, 0);
  EXPECT_EQ(separator.hotLetter, ' ');
  EXPECT_EQ(state_.menus.entries[5][7].text, host::PadRight("Top      Ctrl+home", 22));
  EXPECT_EQ(state_.menus.entries[5][7].code, key::kCtrlHome);
  EXPECT_EQ(state_.menus.entries[2][1].text, host::PadRight("Undo            Ctrl+U", 22));
  EXPECT_EQ(state_.menus.entries[2][1].code, key::kCtrlU);
  EXPECT_EQ(state_.menus.entries[2][2].code, key::kCtrlR);
  EXPECT_EQ(state_.menus.entries[2][6].text, host::PadRight("Paste        Shift-Ins", 22));
  // Records past the count are separators.
  EXPECT_EQ(state_.menus.entries[6][3].enabled, 0);
}

TEST_F(MenuTest, SkipsSeparatorsAndWrapsWithUpAndDown) {
  backend_.Code(key::kDown).Code(key::kEnter);
  EXPECT_EQ(Run(1, 4), code::kExit);  // Print -> (separator) -> Exit
  backend_.Code(key::kUp).Code(key::kEnter);
  EXPECT_EQ(Run(1, 1), code::kExit);  // Open -> Exit
  backend_.Code(key::kDown).Code(key::kEnter);
  // key::kEnter is the code Open carries, not an echo of the key that chose it.
  EXPECT_EQ(Run(1, 6), key::kEnter);  // Exit -> Open
  backend_.Code(key::kUp).Code(key::kEnter);
  EXPECT_EQ(Run(3, 5), key::kEnter);  // Search Results -> (separator) -> Link
}

// Right from the last menu wraps to the first, and entry 2 falls back to 1.
TEST_F(MenuTest, MovesBetweenMenusAndStartsOnTheFirstEntry) {
  backend_.Code(key::kRight).Code(key::kEsc);
  EXPECT_EQ(Run(6, 2), code::kMenuCancelled);
  EXPECT_EQ(menu_, 1);
  EXPECT_EQ(entry_, 1);
  backend_.Code(key::kLeft).Code(key::kEnter);
  EXPECT_EQ(Run(1, 3), key::kF1);  // Help > Help
  EXPECT_EQ(menu_, 6);
}

TEST_F(MenuTest, APasteIsNoChoice) {
  // The pasted x is the hot letter of Exit: were it taken for a key, the result would be
  // code::kExit.
  backend_.Bytes("\x1b[200~x\x1b[201~").Code(key::kEsc);
  EXPECT_EQ(Run(1), code::kMenuCancelled);
}

TEST_F(MenuTest, ChoosesByHotLetterInEitherCase) {
  backend_.Keys("G");
  EXPECT_EQ(Run(4), key::kCtrlG);
  backend_.Keys("x");
  EXPECT_EQ(Run(1), code::kExit);
  backend_.Keys("X");
  EXPECT_EQ(Run(1), code::kExit);
  backend_.Keys("q").Keys("e");  // no entry has q: nothing happens
  EXPECT_EQ(Run(5), key::kF8);
}

TEST_F(MenuTest, DrawsTheOpenBoxWithHotLetters) {
  DrawPullDown(state_, 5, 3);
  // Navigate at column 40, width 18: the box spans columns 40 ... 59.
  EXPECT_EQ(state_.ui.screen.Text(2, 40, 20), "\xDA" + host::RepeatChar(18, '\xC4') + "\xBF");
  // Row 7 holds entry 5, the separator (1 + 1 + 5); the bottom border follows on 1 + 7 + 2 = 10.
  EXPECT_EQ(state_.ui.screen.Text(7, 40, 20), "\xC3" + host::RepeatChar(18, '\xC4') + "\xB4");
  EXPECT_EQ(state_.ui.screen.Text(10, 40, 20), "\xC0" + host::RepeatChar(18, '\xC4') + "\xD9");
  EXPECT_EQ(state_.ui.screen.Text(5, 40, 20),
            "\xB3"
            "Prev Reference  F7\xB3");
  // "Prev Reference  F7": the hot letter r is the r of Prev, column 42.
  EXPECT_EQ(Cell(5, 42).byte, 'r');
  // The hot letter has its own foreground but takes the background of its row, here the marked
  // entry 3.
  EXPECT_EQ(Cell(5, 42).attribute, host::MakeAttribute(15, kSelectBack));
  EXPECT_EQ(Cell(5, 43).attribute, host::MakeAttribute(kSelectFore, kSelectBack));
  // Entry 2 is not marked, so its hot letter stands on the bar's background.
  EXPECT_EQ(Cell(4, 41).attribute, host::MakeAttribute(15, kBarBack));  // P of Next Module
  EXPECT_EQ(Cell(4, 42).attribute, host::MakeAttribute(kBarFore, kBarBack));
  EXPECT_EQ(Cell(1, 40).attribute, host::MakeAttribute(kSelectFore, kSelectBack));
  CloseMenu(state_, 5);
  EXPECT_EQ(Cell(1, 40).attribute, host::MakeAttribute(kBarFore, kBarBack));
  // " Doc " ends at column 42, so the mended frame shows in the remaining 17 columns of the box,
  // 43 to 59.
  EXPECT_EQ(state_.ui.screen.Text(2, 43, 17), host::RepeatChar(17, '\xCD'));
  EXPECT_EQ(state_.ui.screen.Text(5, 2, 60), host::PadRight("line 3", 60));
  EXPECT_EQ(state_.ui.screen.Text(2, 38, 5), " Doc ");
}

TEST_F(MenuTest, ChoosesAnEntryByClickAndLeavesByAClickInTheText) {
  // Row 4 less the title row and the top border gives entry 2, Save.
  backend_.Click(4, 5);  // File, entry 2
  EXPECT_EQ(Run(1), code::kSave);
  backend_.Click(7, 17);  // File's separator row, on the right border
  EXPECT_EQ(Run(1), code::kMenuDisabled);
  backend_.Click(12, 30);
  EXPECT_EQ(Run(1), code::kMenuCancelled);
  EXPECT_EQ(state_.view.cursorLine, 10);
  EXPECT_EQ(state_.view.cursorCol, 29);
  // Entry 1 is kept across the switch, so Enter chooses the first entry of Help.
  backend_.Click(1, 54).Code(key::kEnter);  // another title opens that menu
  EXPECT_EQ(Run(1), key::kF1);
  EXPECT_EQ(menu_, 6);
  // The bottom row and the open menu's own title both leave the menu as it is; Esc then ends it.
  backend_.Click(25, 5).Click(1, 3).Code(key::kEsc);  // ignored clicks
  EXPECT_EQ(Run(1), code::kMenuCancelled);
  EXPECT_EQ(menu_, 1);
}

// Hits end with the visible word, not with the padding: File covers columns 2 to 5 and Navigate 40
// to 47.
TEST_F(MenuTest, FindsTheTitleUnderThePointer) {
  EXPECT_EQ(MenuTitleAt(state_, 1, 2), 1);
  EXPECT_EQ(MenuTitleAt(state_, 1, 5), 1);
  EXPECT_EQ(MenuTitleAt(state_, 1, 6), 0);
  EXPECT_EQ(MenuTitleAt(state_, 1, 47), 5);
  EXPECT_EQ(MenuTitleAt(state_, 1, 48), 0);
  EXPECT_EQ(MenuTitleAt(state_, 2, 2), 0);
}

}  // namespace
}  // namespace zdt
