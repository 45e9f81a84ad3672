// Loading a version 5 picture's colours, by the rule of the mode the picture
// asked for, into whatever registers the adapter has.  (A 640 x 480 picture
// that an EGA shows in 10h takes the 10h rule: the caller decides.)
//
//   13h       all 256 colour registers from the 256-colour palette (8-bit
//             components divided by 4); all zero when the file has none.
//   12h       palette registers 0 ... 15 select colour registers 0 ... 15,
//             which take the header's 16 colours; registers 16 ... 254 get 0.
//   10h, 06h, 04h
//             each palette register takes its header colour as an rgbRGB
//             value (below); the border colour is 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "viewer/display_adapter.h"
#include "viewer/pcx_header.h"

namespace viewer {

// The rgbRGB value of an 8-bit colour: each channel's level l = c div 64
// (0 ... 3) gives the channel's primary bit (l's high bit) and its secondary
// bit (l's low bit), so the register shows the level l x 21 of 63.
uint8_t PaletteValueOfColour(uint8_t red, uint8_t green, uint8_t blue);

void LoadColours(int chosenMode, const PcxHeader& header,
                 const std::optional<std::array<uint8_t, 768>>& palette256, DisplayAdapter& adapter);

}  // namespace viewer
