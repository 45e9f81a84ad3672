// The input model of the displays, on the headless one: keys and mouse
// reports in arrival order, the emulated driver's once-per-press answer, the
// shift flags of the key taken, and the waits.
#include "host/headless_backend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

namespace host {
namespace {

// The driver's function 3: buttons held now.
int Held(TerminalMouse& mouse) {
  int buttons, x, y;
  mouse.GetState(buttons, x, y);
  return buttons;
}

int Row(TerminalMouse& mouse) {
  int buttons, x, y;
  mouse.GetState(buttons, x, y);
  return y / 8 + 1;
}

TEST(HeadlessBackend, ShouldCountPressesUntilTheyAreAskedFor) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  ASSERT_EQ(display.Mouse().Reset(), -1);  // a driver is there
  display.Press(5, 10);
  // Presses come in with the keys: a program asks for a key, then for the
  // buttons.
  EXPECT_FALSE(display.KeyWaiting());
  int buttons, x, y;
  display.Mouse().GetState(buttons, x, y);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(x, 72);  // column 10 is pixel 72 of the 640 x 200 screen
  EXPECT_EQ(y, 32);
  EXPECT_EQ(display.Mouse().PressCount(0), 1);
  EXPECT_EQ(display.Mouse().PressCount(0), 0);  // asked once: counter reset
  EXPECT_EQ(Held(display.Mouse()), 1);          // still held
  display.Release(5, 10).Press(6, 11);
  EXPECT_EQ(Held(display.Mouse()), 0);
  // The next press waits for the next look for a key, so the position
  // asked for after a click stays that click's.
  EXPECT_EQ(Held(display.Mouse()), 0);
  EXPECT_EQ(Row(display.Mouse()), 5);
  display.KeyWaiting();
  EXPECT_EQ(Held(display.Mouse()), 1);
  EXPECT_EQ(Row(display.Mouse()), 6);
  EXPECT_EQ(display.Mouse().PressCount(0), 1);
}

TEST(PlaceGrid, ShouldCentreTheGridOnALargerTerminalOnly) {
  EXPECT_EQ(PlaceGrid(25, 80), (GridPlace{0, 0}));
  EXPECT_EQ(PlaceGrid(40, 120), (GridPlace{7, 20}));
  EXPECT_EQ(PlaceGrid(26, 81), (GridPlace{0, 0}));  // half a cell stays at the top left
  EXPECT_EQ(PlaceGrid(27, 83), (GridPlace{1, 1}));
  EXPECT_EQ(PlaceGrid(20, 200), (GridPlace{0, 60}));  // too low: the enlarge request shows
}

TEST(MouseOnGrid, ShouldMoveReportsOntoTheGridAndDropAMissedLeftClick) {
  const GridPlace place{7, 20};
  MouseOnGrid onGrid;
  auto placed = [&](MouseAction action, int button, int row, int column) {
    MouseReport r{action, button, row, column};
    return onGrid.Place(r, place) ? std::optional<MouseReport>(r) : std::nullopt;
  };
  using A = MouseAction;
  EXPECT_EQ(placed(A::kPress, 0, 8, 21), (MouseReport{A::kPress, 0, 1, 1}));
  // A drag beyond the grid stays at its edge, so the text scrolls on.
  EXPECT_EQ(placed(A::kMotion, 0, 2, 200), (MouseReport{A::kMotion, 0, 1, 80}));
  EXPECT_EQ(placed(A::kRelease, 0, 40, 1), (MouseReport{A::kRelease, 0, 25, 1}));
  // A left click in the blank around the grid, with its drag, goes.
  EXPECT_EQ(placed(A::kPress, 0, 3, 50), std::nullopt);
  EXPECT_EQ(placed(A::kMotion, 0, 9, 50), std::nullopt);
  EXPECT_EQ(placed(A::kRelease, 0, 9, 50), std::nullopt);
  EXPECT_EQ(placed(A::kPress, 0, 9, 50), (MouseReport{A::kPress, 0, 2, 30}));
  EXPECT_EQ(placed(A::kRelease, 0, 9, 50), (MouseReport{A::kRelease, 0, 2, 30}));
  // The right button goes back wherever it is pressed.
  EXPECT_EQ(placed(A::kPress, 1, 1, 1), (MouseReport{A::kPress, 1, 1, 1}));
}

TEST(HeadlessBackend, ShouldShowTheGridInTheMiddleOfALargerTerminalAndAfterAResize) {
  HeadlessBackend display;
  ScreenModel screen;
  screen.Write(1, 1, "top left", 7, 0);
  screen.Write(25, 73, "bottom", 7, 0);
  display.Attach(screen);
  display.Resize(40, 120).Press(8, 21).Resize(30, 90).Key('x');
  display.KeyWaiting();  // takes the resize
  EXPECT_EQ(display.ShownPlace(), (GridPlace{7, 20}));
  EXPECT_EQ(display.TerminalRow(7), std::string(120, ' '));
  EXPECT_EQ(display.TerminalRow(8),
            std::string(20, ' ') + screen.RowText(1) + std::string(20, ' '));
  EXPECT_EQ(display.TerminalRow(32).substr(92, 8), "bottom  ");
  display.KeyWaiting();  // the press, on the grid's first cell
  EXPECT_EQ(Row(display.Mouse()), 1);
  display.KeyWaiting();  // the second resize: shown again at once
  EXPECT_EQ(display.ShownPlace(), (GridPlace{2, 5}));
  EXPECT_EQ(display.TerminalRow(3), std::string(5, ' ') + screen.RowText(1) + std::string(5, ' '));
}

TEST(HeadlessBackend, ShouldSayWhetherInputMayBeWaiting) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  EXPECT_FALSE(display.InputMayBeWaiting());
  display.Press(3, 3, 1).Release(3, 3, 1);
  EXPECT_TRUE(display.InputMayBeWaiting());
  display.KeyWaiting();  // the press is applied: the button is held
  display.KeyWaiting();  // and the release waits in the queue for a query
  EXPECT_TRUE(display.InputMayBeWaiting());
  EXPECT_EQ(Held(display.Mouse()), 2);  // seen: the release can go now
  EXPECT_EQ(Held(display.Mouse()), 0);
  EXPECT_FALSE(display.InputMayBeWaiting());
}

TEST(HeadlessBackend, ShouldKeepAHeldRightButtonHeld) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  display.Press(3, 3, 1);
  display.KeyWaiting();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Held(display.Mouse()), 2) << i;
}

TEST(HeadlessBackend, ShouldNotLoseAClickWhosePressAndReleaseArriveTogether) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  // Both reports in one burst of terminal bytes, then a key.
  display.Bytes("\x1b[<0;7;4M\x1b[<0;7;4mx");
  EXPECT_FALSE(display.TakeKey());  // the click comes first
  EXPECT_EQ(Held(display.Mouse()), 1);
  EXPECT_EQ(Row(display.Mouse()), 4);
  std::optional<DosKey> key = display.TakeKey();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ascii, 'x');
  EXPECT_EQ(display.Mouse().ButtonsHeld(), 0);
}

TEST(HeadlessBackend, ShouldSetTheShiftFlagsFromTheKeyTaken) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  display.Bytes("\x1b[1;2C").Bytes("\x1b[C");
  ASSERT_TRUE(display.TakeKey());
  EXPECT_EQ(display.Mouse().ShiftFlags() & 3, 2);
  ASSERT_TRUE(display.TakeKey());
  EXPECT_EQ(display.Mouse().ShiftFlags() & 3, 0);
}

TEST(HeadlessBackend, ShouldTakeTheModifiersHeldNowWhereTheDeviceCanTell) {
  // The Linux console sends ESC [ A for Up and Shift+Up alike, a Tab for
  // Shift+Tab and ESC [ 1 ~ for Ctrl+Home.
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  display.HoldModifiers(2).Bytes("\x1b[A").Bytes("\t").Bytes("a");
  std::optional<DosKey> up = display.TakeKey();
  ASSERT_TRUE(up);
  EXPECT_EQ(*up, (DosKey{0, 72, true}));
  EXPECT_EQ(display.Mouse().ShiftFlags() & 3, 2);
  EXPECT_EQ(display.TakeKey(), (DosKey{0, 15, true}));
  EXPECT_EQ(display.TakeKey(), (DosKey{'a', 0, false}));
  display.HoldModifiers(4).Bytes("\x1b[1~").Bytes("\x1b[[A");
  EXPECT_EQ(display.TakeKey(), (DosKey{0, 119, false}));
  EXPECT_EQ(display.TakeKey(), (DosKey{0, 94, false}));  // Ctrl+F1
  // Nothing held: the key as the bytes gave it, their own Shift kept.
  display.HoldModifiers(0).Bytes("\x1b[1;2C").Bytes("\t");
  EXPECT_EQ(display.TakeKey(), (DosKey{0, 77, true}));
  EXPECT_EQ(display.TakeKey(), (DosKey{9, 15, false}));
}

TEST(HeadlessBackend, ShouldAnswerTheResetWithNoDriverWhenTheMouseIsOff) {
  HeadlessBackend display(false);
  ScreenModel screen;
  display.Attach(screen);
  EXPECT_EQ(display.Mouse().Reset(), 0);
  display.Click(2, 2).Keys("k");
  std::optional<DosKey> key = display.TakeKey();
  ASSERT_TRUE(key);  // the clicks are dropped, the key still comes
  EXPECT_EQ(key->ascii, 'k');
}

TEST(HeadlessBackend, ShouldPollHeldButtonsAtIntervalsInsteadOfSpinning) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  display.Press(1, 1, 1).Pause(3).Release(1, 1, 1);
  display.KeyWaiting();
  int polls = 0;
  while (Held(display.Mouse()) != 0 && polls < 100) ++polls;
  // A few queries are free (a click handler asks for buttons, row and
  // column at once); after that each one waits for input.
  EXPECT_LT(polls, 10);
  EXPECT_GE(display.TimedWaits(), 3);
  EXPECT_EQ(display.BlockingWaits(), 0);
}

TEST(HeadlessBackend, ShouldPresentTheScreenBeforeItWaits) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  screen.Write(3, 4, "abc", 7, 1);
  display.Keys("z");
  display.WaitForInput(-1);
  EXPECT_EQ(display.Shown().Text(3, 4, 3), "abc");
  EXPECT_EQ(display.Shown().At(3, 4).attribute, MakeAttribute(7, 1));
}

TEST(ScreenModel, ShouldClipWritesAtTheEdgesAndTrackChanges) {
  ScreenModel screen;
  std::uint64_t v = screen.Version();
  screen.Write(1, 78, "abcdef", 0, 7);
  EXPECT_EQ(screen.Text(1, 78, 3), "abc");
  EXPECT_GT(screen.Version(), v);
  v = screen.Version();
  screen.Write(1, 78, "abc", 0, 7);  // the same again
  EXPECT_EQ(screen.Version(), v);
  screen.Write(0, 1, "x", 7, 0);
  screen.Write(26, 1, "x", 7, 0);
  screen.Write(2, -1, "xyz", 7, 0);
  EXPECT_EQ(screen.At(2, 1).byte, 'z');
  EXPECT_EQ(screen.At(30, 90), ScreenCell{});
  screen.Put(25, 80, 0xDB, 15, 1);
  EXPECT_EQ(ForegroundOf(screen.At(25, 80).attribute), 15);
  EXPECT_EQ(BackgroundOf(screen.At(25, 80).attribute), 1);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(PlaceGrid, ShouldFoldTheLastRowOfAGridOneRowHigherThanTheTerminal) {
  // The PC's 25 rows on 24: the hint line on the last row, row 24 unseen.
  const GridPlace folded = PlaceGrid(24, 80);
  EXPECT_EQ(folded, (GridPlace{0, 0, GridSize{25, 80}, 24}));
  EXPECT_EQ(folded.TerminalRowOf(23), 23);
  EXPECT_EQ(folded.TerminalRowOf(24), 0);
  EXPECT_EQ(folded.TerminalRowOf(25), 24);
  EXPECT_EQ(folded.GridRowOf(24), 25);
  EXPECT_EQ(folded.GridRowOf(23), 23);
  // A grid sized to the terminal fills it, without folding.
  EXPECT_EQ(PlaceGrid(24, 80, GridSize{24, 80}), (GridPlace{0, 0, GridSize{24, 80}}));
  EXPECT_EQ(PlaceGrid(60, 200, GridSize{60, 200}), (GridPlace{0, 0, GridSize{60, 200}}));
  EXPECT_EQ(PlaceGrid(40, 100, GridSize{40, 90}), (GridPlace{0, 5, GridSize{40, 90}}));
}

TEST(EnlargeRequestLines, ShouldFitTheRequestIntoTheTerminal) {
  const std::string whole = "Please enlarge the terminal to 80 x 24 (now 79 x 24), or press q to quit";
  EXPECT_EQ(EnlargeRequestLines(GridSize{24, 79}), (std::vector<std::string>{whole}));
  const std::vector<std::string> narrow = EnlargeRequestLines(GridSize{15, 40});
  EXPECT_EQ(narrow, (std::vector<std::string>{"Please enlarge the terminal to 80 x 24",
                                              "(now 40 x 15), or press q to quit"}));
  // A word longer than the terminal is wide is cut, nothing is lost.
  std::string joined;
  for (const std::string& line : EnlargeRequestLines(GridSize{10, 5})) {
    EXPECT_LE(line.size(), 5u) << line;
    for (char c : line)
      if (c != ' ') joined += c;
  }
  EXPECT_EQ(joined, "Pleaseenlargetheterminalto80x24(now5x10),orpressqtoquit");
  EXPECT_TRUE(TerminalTooSmall(GridSize{23, 200}));
  EXPECT_TRUE(TerminalTooSmall(GridSize{50, 79}));
  EXPECT_FALSE(TerminalTooSmall(GridSize{24, 80}));
}

TEST(HeadlessBackend, ShouldTakeOnlyQAndCtrlCWhileTheTerminalIsTooSmall) {
  HeadlessBackend display;
  ScreenModel screen;
  display.Attach(screen);
  ASSERT_EQ(display.Mouse().Reset(), -1);
  display.Resize(15, 40).Keys("x").Click(3, 3).Key(0, 72).Keys("q\x03Q").Resize(24, 80).Keys("y");
  std::string taken;
  display.KeyWaiting();  // the resize
  display.Present();
  EXPECT_EQ(display.TerminalRow(1).substr(0, 38), "Please enlarge the terminal to 80 x 24");
  for (int i = 0; i < 12; ++i)
    if (std::optional<DosKey> key = display.TakeKey()) taken += static_cast<char>(key->ascii);
  EXPECT_EQ(taken, "y");
  // q, then Ctrl+C, then Q: each ends the program on a terminal.
  EXPECT_EQ(display.EndRequests(), (std::vector<int>{0, SIGINT, 0}));
  EXPECT_EQ(display.Mouse().PressCount(0), 0);   // the click went too
}

TEST(HeadlessBackend, ShouldShowTheHintLineOnTheLastRowOfA24RowTerminal) {
  HeadlessBackend display;
  ScreenModel screen;
  screen.Write(23, 1, "last text row", 7, 1);
  screen.Write(24, 1, "bottom frame", 7, 1);
  screen.Write(25, 1, "hint line", 0, 7);
  display.Attach(screen);
  display.Resize(24, 80).Click(24, 5).Keys("x");
  display.KeyWaiting();
  display.Present();
  EXPECT_EQ(display.TerminalRow(23).substr(0, 13), "last text row");
  EXPECT_EQ(display.TerminalRow(24).substr(0, 9), "hint line");
  display.KeyWaiting();
  EXPECT_EQ(Row(display.Mouse()), 25);  // a click on the last row is the hint line's
}

TEST(ScreenModel, ShouldTakeTheSizeItIsGiven) {
  ScreenModel screen(GridSize{40, 100});
  EXPECT_EQ(screen.Rows(), 40);
  EXPECT_EQ(screen.Columns(), 100);
  screen.Write(40, 95, "abcdefgh", 7, 0);
  EXPECT_EQ(screen.Text(40, 95, 6), "abcdef");
  EXPECT_EQ(screen.RowText(40).size(), 100u);
  const auto version = screen.Version();
  screen.Resize(GridSize{24, 80});
  EXPECT_NE(screen.Version(), version);
  EXPECT_EQ(screen.At(24, 80), ScreenCell{});
  EXPECT_EQ(screen.At(40, 95), ScreenCell{});  // outside now
}

}  // namespace
}  // namespace host
