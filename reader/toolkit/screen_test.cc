/*
 * Draws boxes, messages and hints on a headless display, feeds it keys and mouse events, and
 * checks cells, codes, cursor and repaint counts. Each test builds its own HeadlessUi, whose
 * constructor runs StartScreen, so it begins on a cleared 80 x 25 screen in insert mode. Text,
 * Byte, Fore and Back read the screen model, which holds a write before it is shown;
 * display.Shown() tells what was presented.
 */
#include "reader/toolkit/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "reader/toolkit/ui_test_support.h"

namespace zdt {
namespace {

using testing::CountingTextWindow;
using testing::HeadlessUi;

TEST(DrawBox, ShouldDrawTheFrameAndTheShadowOneRowBelowAndTwoColumnsRight) {
  HeadlessUi t;
  DrawBox(t.ui, 5, 10, 12, 4, "", 1);
  EXPECT_EQ(t.Text(5, 10, 12), "\xDA" + std::string(10, '\xC4') + "\xBF");
  EXPECT_EQ(t.Text(6, 10, 12), "\xB3" + std::string(10, ' ') + "\xB3");
  EXPECT_EQ(t.Text(7, 10, 12), "\xB3" + std::string(10, ' ') + "\xB3");
  EXPECT_EQ(t.Text(8, 10, 12), "\xC0" + std::string(10, '\xC4') + "\xD9");
  for (int c = 10; c <= 21; ++c) {
    EXPECT_EQ(t.Fore(5, c), kBarFore);
    EXPECT_EQ(t.Back(5, c), kBoxBack);
  }
  // Shadow: columns left+width and +1 on rows top+1 ... top+height-1, and
  // row top+height from left+2 to left+width+1, black on black.
  auto shadow = [&](int r, int c) {
    // The cleared screen is blank on black too; only foreground 0 instead of 7 tells a shadow cell
    // from an untouched one.
    return t.Fore(r, c) == 0 && t.Back(r, c) == 0 && t.Byte(r, c) == ' ';
  };
  EXPECT_FALSE(shadow(5, 22));  // not beside the top line
  for (int r = 6; r <= 8; ++r) {
    EXPECT_TRUE(shadow(r, 22)) << r;
    EXPECT_TRUE(shadow(r, 23)) << r;
    EXPECT_EQ(t.Back(r, 24), 0);  // the cleared screen: white on black
    EXPECT_EQ(t.Fore(r, 24), 7);
  }
  for (int c = 12; c <= 23; ++c) EXPECT_TRUE(shadow(9, c)) << c;
  EXPECT_EQ(t.Fore(9, 11), 7);  // left of the shadow row
  EXPECT_EQ(t.Fore(9, 24), 7);
}

TEST(DrawBox, ShouldLeaveOutTheShadowAndTitleWhenNotAskedAndCentreATitle) {
  HeadlessUi t;
  DrawBox(t.ui, 2, 2, 10, 3, "", 0);
  EXPECT_EQ(t.Text(3, 2, 10), "\xB3        \xB3");  // height 3: one interior row
  EXPECT_EQ(t.Text(4, 2, 10), "\xC0" + std::string(8, '\xC4') + "\xD9");
  // Column 12 is left + width and row 5 is top + height, where a shadow would lie.
  EXPECT_EQ(t.Fore(3, 12), 7);  // no shadow
  EXPECT_EQ(t.Fore(5, 5), 7);
  EXPECT_EQ(t.Text(2, 2, 10), "\xDA" + std::string(8, '\xC4') + "\xBF");

  DrawBox(t.ui, 4, 19, 42, 7, "HELP", 1);
  // left + trunc(42/2) - floor(4/2) - 2 = 36: blank, title, blank.
  EXPECT_EQ(t.Text(4, 35, 8), "\xC4 HELP \xC4");
}

TEST(ShowMessage, ShouldCentreTheBoxOnItsText) {
  HeadlessUi t;
  // n = 10 gives left 40 - 5 = 35 and width 14, hence the right edge at 48.
  ShowMessage(t.ui, "0123456789");
  // Rows 9 to 13, columns 35 to 48, the text from column 37.
  EXPECT_EQ(t.Byte(9, 35), '\xDA');
  EXPECT_EQ(t.Byte(9, 48), '\xBF');
  EXPECT_EQ(t.Byte(13, 35), '\xC0');
  EXPECT_EQ(t.Byte(13, 48), '\xD9');
  EXPECT_EQ(t.Text(11, 37, 10), "0123456789");
  // Row 14 is top 9 + height 5; the shadow row starts two columns in, at 37.
  EXPECT_EQ(t.Back(14, 37), 0);  // shadow row
  EXPECT_EQ(t.Fore(14, 37), 0);
  // It shows at once: the caller goes on working.
  EXPECT_EQ(t.display.Shown().Text(11, 37, 10), "0123456789");
}

TEST(ShowCancelBox, ShouldAddTheSeparatorAndTheCancelButton) {
  HeadlessUi t;
  // The box starts at 40 - 4 = 36 and is 12 wide; height 7 puts its last row at 15.
  ShowCancelBox(t.ui, "Printing");  // n = 8
  EXPECT_EQ(t.Byte(9, 36), '\xDA');
  EXPECT_EQ(t.Byte(15, 36), '\xC0');
  EXPECT_EQ(t.Text(11, 38, 8), "Printing");
  EXPECT_EQ(t.Text(13, 36, 12), "\xC3" + std::string(10, '\xC4') + "\xB4");
  EXPECT_EQ(t.Text(14, 36, 11), " \xAE Cancel \xAF");
}

TEST(ShowHint, ShouldWriteExactlyEightyColumnsOfRow25) {
  HeadlessUi t;
  std::string longText(100, 'x');
  // Index 79 lands in column 80, so the y shows that the text is neither shifted nor cut short.
  longText[79] = 'y';
  ShowHint(t.ui, longText);
  EXPECT_EQ(t.Text(25, 1, 80), std::string(79, 'x') + "y");
  ShowHint(t.ui, "");
  EXPECT_EQ(t.Text(25, 1, 80), std::string(80, ' '));
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(t.Fore(25, c), kBarFore);
    EXPECT_EQ(t.Back(25, c), kBarBack);
  }
  EXPECT_EQ(t.Text(24, 1, 80), std::string(80, ' '));  // nothing scrolled
}

TEST(ReadKey, ShouldGiveTheCodesOfCharactersExtendedKeysAndShiftedKeys) {
  HeadlessUi t;
  // Each sequence must come out as one code. The literal is split after the last escape byte
  // because f is a hex digit and would be read as part of the escape.
  t.display.Bytes(
      "a\r\x1b[C\x1b[1;2C\x1b[Z\x1b[21;2~\x1b[1;5H\x1b"
      "f\x03\x13");
  std::vector<int> codes;
  codes.reserve(10);
  for (int i = 0; i < 10; ++i) codes.push_back(ReadKey(t.ui, 0, 0));
  EXPECT_EQ(codes, (std::vector<int>{'a', key::kEnter, key::kRight, key::kShiftRight,
                                     key::kShiftTab, key::kShiftF10, key::kCtrlHome, key::kAltF,
                                     key::kCtrlC, key::kCtrlS}));
}

TEST(ReadKey, ShouldGiveOneCodeForAHeldLeftButtonAndOneForEveryPollOfTheRight) {
  HeadlessUi t;
  t.display.Press(7, 30).Pause(5).Keys("a");
  EXPECT_EQ(ReadKey(t.ui, 0, 0), key::kLeftClick);
  EXPECT_EQ(PointerRow(t.ui), 7);
  EXPECT_EQ(PointerColumn(t.ui), 30);
  // Still held: the next code is the key, not another click.
  EXPECT_EQ(ReadKey(t.ui, 0, 0), 'a');

  // The left button is released first, so only the right one is held; unlike a left press, the
  // held state is returned on each read.
  t.display.Release(7, 30).Press(8, 8, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadKey(t.ui, 0, 0), key::kRightHeld) << i;
}

TEST(ReadKey, ShouldLeaveTheMouseAloneWithoutADriver) {
  HeadlessUi t(false);
  EXPECT_EQ(t.ui.mousePresent, 0);
  // The click is scripted all the same; with mousePresent 0, MouseCode gives 0 and only the key
  // comes through.
  t.display.Click(3, 3).Keys("z");
  EXPECT_EQ(ReadKey(t.ui, 0, 0), 'z');
}

TEST(ReadKey, ShouldRepaintWhenIdleAndRedrawPendingButNotInAMenu) {
  HeadlessUi t;
  CountingTextWindow window;
  int& repaints = window.idle;
  t.ui.textWindow = &window;
  t.ui.redrawPending = 1;
  t.display.Keys("ab");
  // A key is waiting: no repaint yet.
  EXPECT_EQ(ReadKey(t.ui, 0, 0), 'a');
  EXPECT_EQ(repaints, 0);
  // The next call takes "b" at once as well.
  EXPECT_EQ(ReadKey(t.ui, 0, 0), 'b');
  EXPECT_EQ(repaints, 0);
  // No key waiting when ReadKey starts: the repaint comes before the wait.
  HeadlessUi idle;
  CountingTextWindow idleWindow;
  int& idleRepaints = idleWindow.idle;
  idle.ui.textWindow = &idleWindow;
  idle.ui.redrawPending = 1;
  // The pause leaves the first TakeKey empty, which the repaint depends on; with the key there at
  // once this would repeat the case above.
  idle.display.Pause(1).Keys("x");
  EXPECT_EQ(ReadKey(idle.ui, 0, 0), 'x');
  EXPECT_EQ(idleRepaints, 1);
  EXPECT_EQ(idle.ui.redrawPending, 0);

  HeadlessUi menu;
  CountingTextWindow menuWindow;
  int& menuRepaints = menuWindow.idle;
  menu.ui.textWindow = &menuWindow;
  menu.ui.redrawPending = 1;
  menu.ui.menuMode = 1;
  menu.display.Pause(1).Keys("x");
  EXPECT_EQ(ReadKey(menu.ui, 0, 0), 'x');
  EXPECT_EQ(menuRepaints, 0);
  // The flag stays set, so the repaint is still owed once the menu is left.
  EXPECT_EQ(menu.ui.redrawPending, 1);
}

TEST(ReadKey, ShouldShowTheInsertCursorOnlyInInsertMode) {
  HeadlessUi t;
  t.display.Keys("ab");
  ReadKey(t.ui, 10, 20);
  host::CursorState c = t.ui.screen.Cursor();
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.row, 10);
  EXPECT_EQ(c.column, 20);
  EXPECT_EQ(c.startLine, 5);
  EXPECT_EQ(c.endLine, 7);

  // ReadKey places the cursor only while insertMode is 1, so the cell and full block set by
  // CursorOn here outlast the 10, 20 passed in.
  t.ui.insertMode = 0;
  CursorOn(t.ui, 3, 4, 0);
  ReadKey(t.ui, 10, 20);
  c = t.ui.screen.Cursor();
  EXPECT_EQ(c.row, 3);  // left where it was
  EXPECT_EQ(c.column, 4);
  EXPECT_EQ(c.startLine, 0);
}

TEST(ReadKey, ShouldBlockWhileNothingCanChange) {
  HeadlessUi t;
  t.display.Pause(1).Keys("x");
  EXPECT_EQ(ReadKey(t.ui, 0, 0), 'x');
  // With no button held ReadKey waits with -1, not with the poll interval, so no timed wait is
  // counted.
  EXPECT_EQ(t.display.TimedWaits(), 0);
  EXPECT_GE(t.display.BlockingWaits(), 1);
}

TEST(InKey, ShouldAnswerAtOnce) {
  HeadlessUi t;
  EXPECT_EQ(InKey(t.ui), 0);
  // A lone Escape byte has to come out as 27 without a blocking wait for the rest of a sequence.
  t.display.Keys("\x1b");
  EXPECT_EQ(InKey(t.ui), 27);
  EXPECT_EQ(t.display.BlockingWaits(), 0);
}

}  // namespace
}  // namespace zdt
