// The colours a display adapter holds after a mode set, before a program
// loads its own.
//
// Palette registers hold a colour in the 6-bit rgbRGB form: bits 2, 1, 0 are
// the primary red, green and blue (2/3 of full strength), bits 5, 4, 3 the
// secondary ones (1/3).  Every adapter of the emulation reads them that way,
// in all modes, so a register value means the same colour on a CGA, an EGA
// and a VGA.
#pragma once

#include <array>
#include <cstdint>

namespace viewer {

struct Rgb6 {
  uint8_t red, green, blue;  // 0 ... 63 each
  bool operator==(const Rgb6&) const = default;
};

// The 6-bit colour of a palette register value (its low 6 bits).
Rgb6 ColourOfPaletteValue(uint8_t value);

// The 16 palette registers a mode set loads for the mode.
std::array<uint8_t, 16> DefaultPaletteRegisters(int mode);

// The 256 colour registers a VGA mode set loads: the standard 256-colour
// table in mode 13h; in every other mode the 64 colours of the rgbRGB values
// in registers 0 ... 63 (the rest black), so a palette value selects its own
// colour.
std::array<Rgb6, 256> DefaultColourRegisters(int mode);

}  // namespace viewer
