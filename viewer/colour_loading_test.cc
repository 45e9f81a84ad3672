/*
 * Checks the colour rules through a DisplayAdapter: a mode is set, LoadColours runs, and the
 * registers are read back. Palette values are also turned back into colours with
 * ColourOfPaletteValue.
 */
#include "viewer/colour_loading.h"

#include <gtest/gtest.h>

#include "viewer/video_modes.h"

namespace viewer {
namespace {

// The row 63, 64, 127 tests the edges of the division by 64: 63 is still level 0, while 64 and 127
// are both level 1, so just the secondary bits 4 and 3 are set (0x18).
TEST(ColourLoading, PaletteValuesPutEachLevelInItsPrimaryAndSecondaryBit) {
  struct Case {
    uint8_t r, g, b, value;
  } cases[] = {
      {0, 0, 0, 0x00},     {255, 255, 255, 0x3F}, {170, 0, 0, 0x04}, {85, 0, 0, 0x20},
      {0, 170, 0, 0x02},   {0, 0, 85, 0x08},      {170, 85, 0, 0x14}, {63, 64, 127, 0x18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaletteValueOfColour(c.r, c.g, c.b), c.value) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    Rgb6 shown = ColourOfPaletteValue(c.value);
    EXPECT_EQ(shown, (Rgb6{uint8_t(c.r / 64 * 21), uint8_t(c.g / 64 * 21), uint8_t(c.b / 64 * 21)}));
  }
}

TEST(ColourLoading, Mode12hSelectsColourRegistersLoadedFromTheHeader) {
  DisplayAdapter adapter(AdapterKind::kVga);
  adapter.SetMode(kModeVga);
  PcxHeader header;
  // The largest value is 47 * 5 = 235, so no byte wraps, and header colour 15 is 225, 230, 235.
  for (size_t i = 0; i < 48; ++i) header.palette16[i] = static_cast<uint8_t>(i * 5);
  LoadColours(kModeVga, header, std::nullopt, adapter);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(adapter.PaletteRegister(i), i);
  EXPECT_EQ(adapter.ColourRegister(15), (Rgb6{225 / 4, 230 / 4, 235 / 4}));
  EXPECT_EQ(adapter.ColourRegister(16), (Rgb6{0, 0, 0}));
  EXPECT_EQ(adapter.ColourRegister(254), (Rgb6{0, 0, 0}));
  EXPECT_EQ(adapter.ColourRegister(255), DefaultColourRegisters(kModeVga)[255]) << "not loaded";
}

TEST(ColourLoading, Mode13hLoadsAllColourRegistersOrBlack) {
  DisplayAdapter adapter(AdapterKind::kVga);
  adapter.SetMode(kModeMcga);
  std::array<uint8_t, 768> palette;
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(255 - i % 256);
  LoadColours(kModeMcga, PcxHeader{}, palette, adapter);
  EXPECT_EQ(adapter.ColourRegister(0), (Rgb6{63, 63, 63}));
  EXPECT_EQ(adapter.ColourRegister(255), (Rgb6{(255 - 765 % 256) / 4, (255 - 766 % 256) / 4, (255 - 767 % 256) / 4}));
  // The load before this one filled the registers, so zeros now show that a missing palette
  // overwrites old colours rather than leaving them.
  LoadColours(kModeMcga, PcxHeader{}, std::nullopt, adapter);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(adapter.ColourRegister(i), (Rgb6{0, 0, 0})) << i;
}

}  // namespace
}  // namespace viewer
