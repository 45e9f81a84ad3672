// The BIOS video modes the viewer knows, and the choice of a mode for a
// picture.  Five kinds of picture are shown; each has its mode:
//
//   planes bits  condition          mode  screen               rows shown at most
//     4     1    height - 1 >= 350  12h   640 x 480 planar 16   480
//     4     1    otherwise          10h   640 x 350 planar 16   350
//     1     1                       06h   640 x 200, 2 colours  200
//     1     2                       04h   320 x 200, 4 colours  200
//     1     8                       13h   320 x 200, 256 colours 200
#pragma once

#include <optional>

#include "viewer/pcx_header.h"

namespace viewer {

constexpr int kModeText = 0x03;      // 80 x 25 colour text
constexpr int kModeCga4 = 0x04;      // 320 x 200, 4 colours
constexpr int kModeCga4Grey = 0x05;  // the same without colour burst
constexpr int kModeCga2 = 0x06;      // 640 x 200, 2 colours
constexpr int kModeEga320 = 0x0D;
constexpr int kModeEga640 = 0x0E;
constexpr int kModeEgaMono = 0x0F;
constexpr int kModeEga = 0x10;       // 640 x 350, 16 colours
constexpr int kModeVgaMono = 0x11;
constexpr int kModeVga = 0x12;       // 640 x 480, 16 colours
constexpr int kModeMcga = 0x13;      // 320 x 200, 256 colours
constexpr int kModeSvga = 0x6A;      // 800 x 600, known by size only

struct ModeChoice {
  int mode;
  long maxRows;
};

// The mode for the header's planes and bits, or nothing for any other kind.
std::optional<ModeChoice> ChooseMode(const PcxHeader& header);

struct ScreenSize {
  int width;
  int height;
};

// The screen size as the viewer knows it by mode number; 0 x 0 for a mode it
// does not know.
ScreenSize ScreenSizeOfMode(int mode);

bool IsPlanarMode(int mode);  // 0Dh ... 12h: A000h through the plane registers
bool IsCgaMode(int mode);     // 04h ... 06h: B800h, interleaved

}  // namespace viewer
