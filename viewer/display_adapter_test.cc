/*
 * Checks the adapter from both ends: the tests drive it with mode sets, port writes and memory
 * writes, then read back its registers and planes or the image RenderScreen makes of them. The
 * last test checks the colour conversions and the default table without an adapter.
 */
#include "viewer/display_adapter.h"

#include <gtest/gtest.h>

#include "viewer/screen_image.h"
#include "viewer/video_modes.h"

namespace viewer {
namespace {

TEST(DisplayAdapter, EachKindAcceptsItsModes) {
  struct Case {
    AdapterKind kind;
    int mode;
    bool accepted;
  } cases[] = {
      {AdapterKind::kVga, kModeVga, true},   {AdapterKind::kVga, kModeMcga, true},
      {AdapterKind::kVga, kModeCga4, true},  {AdapterKind::kEga, kModeEga, true},
      {AdapterKind::kEga, kModeVga, false},  {AdapterKind::kEga, kModeMcga, false},
      {AdapterKind::kEga, kModeCga2, true},  {AdapterKind::kCga, kModeCga4, true},
      {AdapterKind::kCga, kModeCga2, true},  {AdapterKind::kCga, kModeEga, false},
      {AdapterKind::kCga, kModeEga320, false}, {AdapterKind::kVga, 0x6A, false},
  };
  for (const Case& c : cases) {
    DisplayAdapter adapter(c.kind);
    adapter.SetMode(c.mode);
    // A new adapter starts in text mode, so a refused mode reads back as kModeText.
    EXPECT_EQ(adapter.GetMode(), c.accepted ? c.mode : kModeText)
        << static_cast<int>(c.kind) << " " << c.mode;
  }
  EXPECT_EQ(AdapterKindFromName("ega"), AdapterKind::kEga);
  EXPECT_EQ(AdapterKindFromName("CGA"), AdapterKind::kCga);
  EXPECT_EQ(AdapterKindFromName(""), AdapterKind::kVga);
  EXPECT_EQ(AdapterKindFromName("hercules"), AdapterKind::kVga);
}

TEST(DisplayAdapter, PlanarWritesGoThroughTheMapMaskInWriteModeZero) {
  DisplayAdapter adapter(AdapterKind::kVga);
  adapter.SetMode(kModeVga);
  const uint8_t byte[] = {0x80};
  adapter.Out(kPortSequencerIndex, kSequencerMapMask);
  adapter.Out(kPortSequencerData, 0x05);  // planes 0 and 2
  // Offset 80 is the first byte of row 1, as a 640-pixel row takes 80 bytes in each plane; 0x80
  // sets its leftmost pixel.
  adapter.WriteMemory(kSegmentGraphics, 80, byte);
  EXPECT_EQ(adapter.Plane(0)[80], 0x80);
  EXPECT_EQ(adapter.Plane(1)[80], 0);
  EXPECT_EQ(adapter.Plane(2)[80], 0x80);
  // Colour 5 at pixel (0, 1): palette register 5 of the mode's defaults.
  ScreenImage image = RenderScreen(adapter);
  Rgb6 c = ColourOfPaletteValue(DefaultPaletteRegisters(kModeVga)[5]);
  // Row 1 starts at byte 640 * 3 of the image. Planes 0 and 2 give colour 1 + 4 = 5, whose
  // register value 0x05 is primary red and blue, so both channels are 42 before widening to eight
  // bits.
  EXPECT_EQ(image.rgb[640 * 3], EightBitLevel(c.red));
  EXPECT_EQ(image.rgb[640 * 3 + 2], EightBitLevel(c.blue));
  // Another write mode is not emulated: the write changes nothing.
  adapter.Out(kPortGraphicsIndex, kGraphicsMode);
  adapter.Out(kPortGraphicsData, 2);
  // Offset 0 is still clear from the mode set, so a 0 there shows that this write was dropped.
  adapter.WriteMemory(kSegmentGraphics, 0, byte);
  EXPECT_EQ(adapter.Plane(0)[0], 0);
  // A mode set clears memory and resets the registers.
  adapter.SetMode(kModeVga);
  EXPECT_EQ(adapter.Plane(0)[80], 0);
  EXPECT_EQ(adapter.MapMask(), 0x0F);
  EXPECT_EQ(adapter.GraphicsModeRegister(), 0);
}

TEST(DisplayAdapter, CgaMemoryInterleavesEvenAndOddRows) {
  DisplayAdapter adapter(AdapterKind::kCga);
  adapter.SetMode(kModeCga2);
  const uint8_t left[] = {0x80};
  adapter.WriteMemory(kSegmentCga, 8192 + 80, left);  // odd bank, second row of it: row 3
  ScreenImage image = RenderScreen(adapter);
  // One channel is enough to tell lit from dark, because this mode shows white on black.
  auto lit = [&](int x, int y) { return image.rgb[(static_cast<size_t>(y) * 640 + x) * 3] != 0; };
  EXPECT_TRUE(lit(0, 3));
  EXPECT_FALSE(lit(1, 3));
  EXPECT_FALSE(lit(0, 2));
  EXPECT_FALSE(lit(0, 1));
}

TEST(DisplayAdapter, RegistersAnAdapterLacksDoNothing) {
  std::array<uint8_t, 17> registers{};
  registers.fill(0x3F);
  const uint8_t red[] = {63, 0, 0};

  DisplayAdapter ega(AdapterKind::kEga);
  ega.SetMode(kModeEga);
  ega.SetAllPaletteRegisters(registers);
  ega.SetColourRegisters(0x3F, red);
  EXPECT_EQ(ega.PaletteRegister(1), 0x3F);
  // Value 0x3F is white by its own bits on an EGA; had colour register 0x3F been loaded and used,
  // red would show.
  EXPECT_EQ(ega.ShownColour(1), (Rgb6{63, 63, 63})) << "no colour registers on an EGA";

  DisplayAdapter cga(AdapterKind::kCga);
  cga.SetMode(kModeCga4);
  cga.SetAllPaletteRegisters(registers);
  // 0x3B, the default for colour 1, has both green and both blue bits but only the secondary red
  // one, hence 21, 63, 63.
  EXPECT_EQ(cga.ShownColour(1), (Rgb6{21, 63, 63})) << "the CGA keeps its bright cyan";

  DisplayAdapter vga(AdapterKind::kVga);
  vga.SetMode(kModeEga);
  vga.SetAllPaletteRegisters(registers);
  vga.SetColourRegisters(0x3F, red);
  EXPECT_EQ(vga.ShownColour(1), (Rgb6{63, 0, 0})) << "palette register, then colour register";
}

TEST(DisplayAdapter, ColoursAreShownInEightBitsFromSixBitValues) {
  EXPECT_EQ(EightBitLevel(0), 0);
  EXPECT_EQ(EightBitLevel(21), 85);
  EXPECT_EQ(EightBitLevel(42), 170);
  EXPECT_EQ(EightBitLevel(63), 255);
  EXPECT_EQ(EightBitLevel(1), 4);
  EXPECT_EQ(ColourOfPaletteValue(0x14), (Rgb6{42, 21, 0})) << "brown";
  EXPECT_EQ(ColourOfPaletteValue(0x38), (Rgb6{21, 21, 21}));
  auto table = DefaultColourRegisters(kModeMcga);
  EXPECT_EQ(table[16], (Rgb6{0, 0, 0}));
  EXPECT_EQ(table[31], (Rgb6{63, 63, 63}));
  EXPECT_EQ(table[32], (Rgb6{0, 0, 63}));
  // Entry 44 is 12 steps into the circle that starts at 32, past three stretches of four steps (to
  // magenta, to red, to yellow), so it is full yellow.
  EXPECT_EQ(table[44], (Rgb6{63, 63, 0}));
  // Three circles of 24 fill 32 ... 103, so 104 opens the next brightness; all nine end at 247.
  EXPECT_EQ(table[104], (Rgb6{0, 0, 28}));
  EXPECT_EQ(table[247], (Rgb6{11, 12, 16}));
  EXPECT_EQ(table[248], (Rgb6{0, 0, 0}));
}

}  // namespace
}  // namespace viewer
