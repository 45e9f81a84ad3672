#include "viewer/present/chafa_terminal.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(ChafaTerminal, PicturesKeepTheMonitorsFourToThreeShape) {
  struct Case {
    int columns, rows, cellWidth, cellHeight, wantColumns, wantRows;
  } cases[] = {
      {80, 24, 8, 16, 64, 24},                                // as high as the terminal
      {80, 60, 8, 16, 80, 30},                                // as wide as the terminal
      {200, 50, 10, 20, 133, 50}, {100, 50, 10, 10, 67, 50},  // square cells
      {1, 1, 8, 16, 1, 1},
  };
  for (const Case& c : cases) {
    CellBox box = FitPictureToCells(c.columns, c.rows, c.cellWidth, c.cellHeight);
    EXPECT_EQ(box.columns, c.wantColumns) << c.columns << "x" << c.rows;
    EXPECT_EQ(box.rows, c.wantRows) << c.columns << "x" << c.rows;
  }
}

TEST(ChafaTerminal, InsideAMultiplexerPicturesAreCharacterArt) {
  using O = PictureOutput;
  struct Case {
    TerminalAbilities abilities;
    PictureOutput want;
  } cases[] = {
      {{true, true, true, false}, O::kKitty},
      {{false, true, true, false}, O::kIterm},
      {{false, false, true, false}, O::kSixel},
      {{false, false, false, false}, O::kCharacterArt},
      // tmux passes TERM_PROGRAM=iTerm.app or KITTY_WINDOW_ID on from the
      // outer terminal: megabytes of passthrough, or garbage when it is off.
      {{true, true, true, true}, O::kCharacterArt},
      {{false, true, false, true}, O::kCharacterArt},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseOutput(c.abilities), c.want);
}

TEST(ChafaTerminal, NoPictureSendsMoreThanItsScreenNeeds) {
  // A large terminal with large cells: 2000 x 1200 pixels.
  PictureLayout kitty = PlanPicture(PictureOutput::kKitty, 200, 60, 10, 20);
  EXPECT_EQ(kitty.box.columns, 160);  // the 4:3 box of the whole terminal
  EXPECT_EQ(kitty.box.rows, 60);
  EXPECT_LE(kitty.box.columns * kitty.cellWidth, 640);
  EXPECT_LE(kitty.box.rows * kitty.cellHeight, 480);
  PictureLayout iterm = PlanPicture(PictureOutput::kIterm, 200, 60, 10, 20);
  EXPECT_LE(iterm.box.columns * iterm.cellWidth, 640);

  PictureLayout sixel = PlanPicture(PictureOutput::kSixel, 200, 60, 10, 20);
  EXPECT_EQ(sixel.cellWidth, 10);  // sixels are shown pixel for pixel
  EXPECT_LE(sixel.box.columns * 10, 1280);
  EXPECT_LE(sixel.box.rows * 20, 960);

  // Character art and sixels keep the last row free; a small terminal keeps
  // its cells as they are.
  PictureLayout art = PlanPicture(PictureOutput::kCharacterArt, 80, 25, 8, 16);
  EXPECT_EQ(art.box.rows, 24);
  EXPECT_EQ(art.box.columns, 64);
  EXPECT_EQ(art.cellWidth, 8);
  EXPECT_EQ(PlanPicture(PictureOutput::kSixel, 80, 25, 8, 16).box.rows, 24);
  EXPECT_EQ(PlanPicture(PictureOutput::kKitty, 80, 24, 8, 16).box.rows, 24);
}

}  // namespace
}  // namespace viewer
