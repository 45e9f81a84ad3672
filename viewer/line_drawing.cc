/*
 * Moves one decoded line into video memory for the CGA, planar and 256-colour layouts. Each
 * drawing routine works out how many bytes to copy, limits them to one screen row and hands them
 * to WriteMemory. ScreenRowOf gives a row number that must be checked against the screen height
 * before drawing.
 */
#include "viewer/line_drawing.h"

#include <algorithm>

namespace viewer {

namespace {

constexpr long kBytesPerRow = 80;  // of a CGA bank and of a plane in 640-pixel modes
constexpr long kCgaOddBank = 8192;

// The low 8 bits of 255 shifted left; a shift of 0 or less keeps the byte
// (it happens only for 8-bit lines drawn in a CGA mode, a byte per pixel).
uint8_t KeepLeftMask(long shift) {
  if (shift <= 0) return 0xFF;
  if (shift >= 8) return 0;
  return static_cast<uint8_t>(0xFF << shift);
}

}  // namespace

long ScreenRowOf(long r, long ymin, long lastRow, long screenHeight) {
  long rowsShown = lastRow - ymin + 1;
  if (rowsShown <= screenHeight) return r;
  // Multiplying before dividing keeps the fraction: with 480 rows on a screen of 350, row 479 goes
  // to 479 * 350 / 480 = 349, and some neighbouring rows share a screen row.
  return (r - ymin) * screenHeight / rowsShown;
}

void DrawCgaLine(DisplayAdapter& adapter, uint8_t* line, const LineShape& shape, long screenRow) {
  const long bits = shape.bitsPerPixel;
  const long perByte = 8 / bits;
  const long m = perByte == 8 ? 7 : 3;
  long n = (shape.width + m) / perByte;
  const bool cut = n > kBytesPerRow;
  if (cut) n = kBytesPerRow;
  const long r = shape.width & m;
  // Ten pixels of 2 bits take n = 3 bytes with r = 2, so the shift is 4 and the mask 0xF0 keeps
  // the last two pixels.
  if (!cut && r != 0 && n > 0) line[n - 1] &= KeepLeftMask(8 - bits * r);
  adapter.WriteMemory(kSegmentCga, (screenRow / 2) * kBytesPerRow + kCgaOddBank * (screenRow % 2),
                      {line, static_cast<size_t>(n)});
}

void DrawPlanarLine(DisplayAdapter& adapter, uint8_t* line, const LineShape& shape, long screenRow) {
  long n = (shape.width + 7) / 8;
  if (n >= kBytesPerRow) {
    n = kBytesPerRow;
  } else if (shape.width % 8 != 0) {
    for (int k = 0; k < shape.planes; ++k)
      line[k * shape.bytesPerLine + n - 1] &= KeepLeftMask(8 - shape.width % 8);
  }
  // WriteMemory ignores planar writes in any other write mode, so mode 0 is set before the planes
  // are copied.
  adapter.Out(kPortGraphicsIndex, kGraphicsMode);
  adapter.Out(kPortGraphicsData, 0);
  for (int k = 0; k < shape.planes; ++k) {
    adapter.Out(kPortSequencerIndex, kSequencerMapMask);
    adapter.Out(kPortSequencerData, static_cast<uint8_t>(1 << k));
    adapter.WriteMemory(kSegmentGraphics, screenRow * kBytesPerRow,
                        {line + k * shape.bytesPerLine, static_cast<size_t>(n)});
  }
  // Enables all four planes again, as after a mode set; otherwise later writes would reach the
  // last plane alone.
  adapter.Out(kPortSequencerIndex, kSequencerMapMask);
  adapter.Out(kPortSequencerData, 0x0F);
}

void DrawLinearLine(DisplayAdapter& adapter, const uint8_t* line, const LineShape& shape,
                    long screenRow) {
  const long n = std::min(shape.width, 320L);
  adapter.WriteMemory(kSegmentGraphics, screenRow * 320, {line, static_cast<size_t>(n)});
}

}  // namespace viewer
