#include "viewer/default_colours.h"

#include "viewer/video_modes.h"

namespace viewer {

namespace {

// One channel's 6-bit level from its primary and secondary bits.
uint8_t Level(uint8_t value, int primaryBit, int secondaryBit) {
  return static_cast<uint8_t>(((value >> primaryBit) & 1) * 42 + ((value >> secondaryBit) & 1) * 21);
}

// The EGA's 16 colours: the CGA colours, with colour 6 brown (primary red,
// secondary green) rather than dark yellow.
constexpr std::array<uint8_t, 16> kEgaDefault = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The 24-step hue circle of the 256-colour table, from blue through magenta,
// red, yellow, green and cyan, on five levels from lo to hi.
void AppendHueCircle(std::array<Rgb6, 256>& table, int& at, const uint8_t (&l)[5]) {
  const uint8_t lo = l[0], hi = l[4];
  for (int i = 0; i < 4; ++i) table[at++] = {l[i], lo, hi};      // blue -> magenta
  for (int i = 4; i > 0; --i) table[at++] = {hi, lo, l[i]};      // magenta -> red
  for (int i = 0; i < 4; ++i) table[at++] = {hi, l[i], lo};      // red -> yellow
  for (int i = 4; i > 0; --i) table[at++] = {l[i], hi, lo};      // yellow -> green
  for (int i = 0; i < 4; ++i) table[at++] = {lo, hi, l[i]};      // green -> cyan
  for (int i = 4; i > 0; --i) table[at++] = {lo, l[i], hi};      // cyan -> blue
}

}  // namespace

Rgb6 ColourOfPaletteValue(uint8_t value) {
  return {Level(value, 2, 5), Level(value, 1, 4), Level(value, 0, 3)};
}

std::array<uint8_t, 16> DefaultPaletteRegisters(int mode) {
  std::array<uint8_t, 16> registers = kEgaDefault;
  if (mode == kModeCga4 || mode == kModeCga4Grey) {
    // Background black, then the CGA's bright cyan, bright magenta and white.
    registers[1] = 0x3B;
    registers[2] = 0x3D;
    registers[3] = 0x3F;
  } else if (mode == kModeCga2) {
    registers.fill(0x3F);  // white on black
    registers[0] = 0x00;
  } else if (mode == kModeMcga) {
    for (int i = 0; i < 16; ++i) registers[i] = static_cast<uint8_t>(i);
  }
  return registers;
}

std::array<Rgb6, 256> DefaultColourRegisters(int mode) {
  std::array<Rgb6, 256> table{};
  if (mode != kModeMcga) {
    for (int v = 0; v < 64; ++v) table[v] = ColourOfPaletteValue(static_cast<uint8_t>(v));
    return table;
  }
  int at = 0;
  for (int i = 0; i < 16; ++i) table[at++] = ColourOfPaletteValue(kEgaDefault[i]);
  static constexpr uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (uint8_t g : kGrey) table[at++] = {g, g, g};
  // Three brightnesses, each in three saturations.
  static constexpr uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  for (const auto& levels : kLevels) AppendHueCircle(table, at, levels);
  // 248 ... 255 stay black.
  return table;
}

}  // namespace viewer
