#include "tools/zdkbook/progress_line.h"

#include <gtest/gtest.h>

namespace zdkbook {
namespace {

TEST(ProgressLineTest, TellsTheStepTheCountTheBarAndTheTimeLeft) {
  EXPECT_EQ(ProgressLine::StatusText("laying out the pages", 500, 2000, 3.0, 100),
            "zdkbook: laying out the pages: 500 of 2000 [#####...............] 0:09 left");
  EXPECT_EQ(ProgressLine::StatusText("laying out the pages", 0, 2000, 0.2, 100),
            "zdkbook: laying out the pages: 0 of 2000 [....................]");
  EXPECT_EQ(ProgressLine::StatusText("building the book with zdk", 0, 0, 75.4, 100),
            "zdkbook: building the book with zdk (1:15)");
  // Never as wide as the terminal: the cursor would wrap to a new line.
  EXPECT_EQ(ProgressLine::StatusText("laying out the pages", 5, 10, 1.0, 20), "zdkbook: laying out");
}

}  // namespace
}  // namespace zdkbook
