/*
 * Turns a picture's colours into register loads on the adapter, along one of three paths chosen by
 * the mode. The mode must already be set, because DisplayAdapter::SetMode puts the default colours
 * back and would undo the load.
 */
#include "viewer/colour_loading.h"

#include <vector>

#include "viewer/video_modes.h"

namespace viewer {

uint8_t PaletteValueOfColour(uint8_t red, uint8_t green, uint8_t blue) {
  const int r = red / 64, g = green / 64, b = blue / 64;
  // For red 170, green 85, blue 0 the levels are 2, 1, 0: red sets bit 2 and green sets bit 4,
  // giving 0x14.
  return static_cast<uint8_t>((r & 1) << 5 | (g & 1) << 4 | (b & 1) << 3 | (r >> 1) << 2 |
                              (g >> 1) << 1 | (b >> 1));
}

void LoadColours(int chosenMode, const PcxHeader& header,
                 const std::optional<std::array<uint8_t, 768>>& palette256, DisplayAdapter& adapter) {
  if (chosenMode == kModeMcga) {
    std::vector<uint8_t> table(768, 0);
    if (palette256)
      for (size_t i = 0; i < table.size(); ++i) table[i] = (*palette256)[i] / 4;
    adapter.SetColourRegisters(0, table);
    return;
  }
  std::array<uint8_t, 17> registers{};  // border colour 0
  if (chosenMode == kModeVga) {
    for (int i = 0; i < 16; ++i) registers[i] = static_cast<uint8_t>(i);
    adapter.SetAllPaletteRegisters(registers);
    // The table ends with register 254, so register 255 keeps what the mode set gave it.
    std::vector<uint8_t> table(255 * 3, 0);
    for (size_t i = 0; i < header.palette16.size(); ++i) table[i] = header.palette16[i] / 4;
    adapter.SetColourRegisters(0, table);
    return;
  }
  for (int i = 0; i < 16; ++i)
    registers[i] = PaletteValueOfColour(header.palette16[3 * i], header.palette16[3 * i + 1],
                                        header.palette16[3 * i + 2]);
  adapter.SetAllPaletteRegisters(registers);
}

}  // namespace viewer
