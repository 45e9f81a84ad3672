/*
 * Checks two lookups against tables of expected values: from a header's planes, bits per pixel and
 * vertical bounds to a display mode with its row limit, and from a mode number to a screen size in
 * pixels.
 */
#include "viewer/video_modes.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

// For 4 planes of 1 bit, the difference ymax - ymin picks the mode, not ymax alone: 449 - 100 =
// 349 still gives EGA, while 350 - 0 gives VGA.
TEST(VideoModes, ThePictureKindChoosesTheMode) {
  struct Case {
    int planes, bits;
    long ymin, ymax;
    std::optional<int> mode;
    long maxRows;
  } cases[] = {
      {4, 1, 0, 479, kModeVga, 480}, {4, 1, 0, 350, kModeVga, 480},  // height - 1 = 350
      {4, 1, 0, 349, kModeEga, 350}, {4, 1, 0, 199, kModeEga, 350},
      {4, 1, 100, 449, kModeEga, 350}, {1, 1, 0, 199, kModeCga2, 200},
      {1, 2, 0, 199, kModeCga4, 200}, {1, 8, 0, 199, kModeMcga, 200},
      {3, 8, 0, 199, std::nullopt, 0}, {1, 4, 0, 199, std::nullopt, 0},
      {4, 2, 0, 199, std::nullopt, 0}, {2, 1, 0, 199, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    PcxHeader h;
    h.planes = c.planes;
    h.bitsPerPixel = c.bits;
    h.ymin = c.ymin;
    h.ymax = c.ymax;
    auto choice = ChooseMode(h);
    // Stops the test on a mismatch, so that whenever choice is set below, c.mode holds a value to
    // dereference.
    ASSERT_EQ(choice.has_value(), c.mode.has_value()) << c.planes << "x" << c.bits;
    if (choice) {
      EXPECT_EQ(choice->mode, *c.mode);
      EXPECT_EQ(choice->maxRows, c.maxRows);
    }
  }
}

// Modes 0x03 and 0x07 are text modes and must give 0 by 0.
TEST(VideoModes, ScreenSizesByModeNumber) {
  struct Case {
    int mode, width, height;
  } cases[] = {{0x04, 320, 200}, {0x05, 320, 200}, {0x0D, 320, 200}, {0x06, 640, 200},
               {0x0E, 640, 200}, {0x0F, 640, 350}, {0x10, 640, 350}, {0x11, 640, 480},
               {0x12, 640, 480}, {0x13, 320, 200}, {0x6A, 800, 600}, {0x03, 0, 0}, {0x07, 0, 0}};
  for (const Case& c : cases) {
    ScreenSize s = ScreenSizeOfMode(c.mode);
    EXPECT_EQ(s.width, c.width) << c.mode;
    EXPECT_EQ(s.height, c.height) << c.mode;
  }
}

}  // namespace
}  // namespace viewer
