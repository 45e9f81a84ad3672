// The emulated screen as the monitor shows it: the current mode's pixels in
// 8-bit RGB, at the mode's resolution.  A 6-bit colour value v becomes the
// 8-bit (v x 255 + 31) / 63.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/display_adapter.h"

namespace viewer {

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width x height pixels, 3 bytes each, rows top down
};

constexpr uint8_t EightBitLevel(uint8_t sixBit) {
  return static_cast<uint8_t>((sixBit * 255 + 31) / 63);
}

// The screen of the adapter's current mode; 0 x 0 in a text mode.
ScreenImage RenderScreen(const DisplayAdapter& adapter);

}  // namespace viewer
