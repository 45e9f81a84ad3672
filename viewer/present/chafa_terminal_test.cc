#include "viewer/present/chafa_terminal.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(ChafaTerminal, PicturesKeepTheMonitorsFourToThreeShape) {
  struct Case {
    int columns, rows, cellWidth, cellHeight, wantColumns, wantRows;
  } cases[] = {
      {80, 24, 8, 16, 64, 24},    // as high as the terminal
      {80, 60, 8, 16, 80, 30},    // as wide as the terminal
      {200, 50, 10, 20, 133, 50},
      {100, 50, 10, 10, 67, 50},  // square cells
      {1, 1, 8, 16, 1, 1},
  };
  for (const Case& c : cases) {
    CellBox box = FitPictureToCells(c.columns, c.rows, c.cellWidth, c.cellHeight);
    EXPECT_EQ(box.columns, c.wantColumns) << c.columns << "x" << c.rows;
    EXPECT_EQ(box.rows, c.wantRows) << c.columns << "x" << c.rows;
  }
}

}  // namespace
}  // namespace viewer
