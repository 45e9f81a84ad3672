/*
 * Maps picture kinds to video modes, and mode numbers to screen sizes and memory layouts.
 */
#include "viewer/video_modes.h"

namespace viewer {

std::optional<ModeChoice> ChooseMode(const PcxHeader& header) {
  if (header.planes == 4 && header.bitsPerPixel == 1) {
    // The difference is height - 1: 350 rows give 349 and stay in EGA, 351 rows take VGA.
    if (header.ymax - header.ymin >= 350) return ModeChoice{kModeVga, 480};
    return ModeChoice{kModeEga, 350};
  }
  if (header.planes == 1 && header.bitsPerPixel == 1) return ModeChoice{kModeCga2, 200};
  if (header.planes == 1 && header.bitsPerPixel == 2) return ModeChoice{kModeCga4, 200};
  if (header.planes == 1 && header.bitsPerPixel == 8) return ModeChoice{kModeMcga, 200};
  return std::nullopt;
}

ScreenSize ScreenSizeOfMode(int mode) {
  switch (mode) {
    case kModeCga4:
    case kModeCga4Grey:
    case kModeEga320:
    case kModeMcga:
      return {320, 200};
    case kModeCga2:
    case kModeEga640:
      return {640, 200};
    case kModeEgaMono:
    case kModeEga:
      return {640, 350};
    case kModeVgaMono:
    case kModeVga:
      return {640, 480};
    case kModeSvga:
      return {800, 600};
    default:
      return {0, 0};
  }
}

// Relies on the order of the mode numbers; 13h falls just outside, as its memory is linear.
bool IsPlanarMode(int mode) { return mode >= kModeEga320 && mode <= kModeVga; }
bool IsCgaMode(int mode) { return mode >= kModeCga4 && mode <= kModeCga2; }

}  // namespace viewer
