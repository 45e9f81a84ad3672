/*
 * Turns the adapter's video memory into RGB bytes. RenderScreen takes the size from the mode,
 * allocates the buffer and passes it to one of three renderers, for interleaved, planar or linear
 * memory. Each renderer looks its pixels up in a colour table built once per picture. They write
 * at positions computed from width and height, so the size and the buffer must be set before they
 * run.
 */
#include "viewer/screen_image.h"

#include <array>

#include "viewer/video_modes.h"

namespace viewer {

namespace {

using ColourTable = std::array<std::array<uint8_t, 3>, 256>;

ColourTable ShownColours(const DisplayAdapter& adapter, int count) {
  // Entries from count on stay black; count may be at most 256.
  ColourTable table{};
  for (int v = 0; v < count; ++v) {
    Rgb6 c = adapter.ShownColour(static_cast<uint8_t>(v));
    table[v] = {EightBitLevel(c.red), EightBitLevel(c.green), EightBitLevel(c.blue)};
  }
  return table;
}

void Put(ScreenImage& image, int x, int y, const std::array<uint8_t, 3>& colour) {
  size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
  image.rgb[at] = colour[0];
  image.rgb[at + 1] = colour[1];
  image.rgb[at + 2] = colour[2];
}

void RenderCga(const DisplayAdapter& adapter, ScreenImage& image, int bits) {
  const ColourTable colours = ShownColours(adapter, 16);
  const auto& memory = adapter.CgaMemory();
  const int perByte = 8 / bits, mask = (1 << bits) - 1;
  for (int y = 0; y < image.height; ++y) {
    // Even rows are packed from offset 0 and odd rows from 8192, 80 bytes each: row 3 starts at 80
    // + 8192 = 8272.
    size_t rowStart = static_cast<size_t>(y / 2) * 80 + 8192 * (y % 2);
    for (int x = 0; x < image.width; ++x) {
      uint8_t byte = memory[rowStart + x / perByte];
      // The leftmost pixel sits in the highest bits: at 2 bits, x % 4 = 0 gives shift 6 and 3
      // gives shift 0.
      int shift = 8 - bits * (x % perByte + 1);
      Put(image, x, y, colours[(byte >> shift) & mask]);
    }
  }
}

void RenderPlanar(const DisplayAdapter& adapter, ScreenImage& image) {
  const ColourTable colours = ShownColours(adapter, 16);
  const size_t rowBytes = static_cast<size_t>(image.width / 8);
  const uint8_t* planes[4] = {adapter.Plane(0).data(), adapter.Plane(1).data(), adapter.Plane(2).data(),
                              adapter.Plane(3).data()};
  uint8_t* out = image.rgb.data();
  for (size_t at = 0; at < rowBytes * static_cast<size_t>(image.height); ++at) {
    const unsigned p0 = planes[0][at], p1 = planes[1][at], p2 = planes[2][at], p3 = planes[3][at];
    for (int bit = 7; bit >= 0; --bit) {
      // Plane k supplies bit k of the colour number: bits 1, 0, 1, 0 from planes 0 to 3 give 5.
      const unsigned index = ((p0 >> bit) & 1) | ((p1 >> bit) & 1) << 1 | ((p2 >> bit) & 1) << 2 |
                             ((p3 >> bit) & 1) << 3;
      const auto& c = colours[index];
      out[0] = c[0];
      out[1] = c[1];
      out[2] = c[2];
      out += 3;
    }
  }
}

void RenderLinear(const DisplayAdapter& adapter, ScreenImage& image) {
  const ColourTable colours = ShownColours(adapter, 256);
  const auto& memory = adapter.LinearMemory();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      Put(image, x, y, colours[memory[static_cast<size_t>(y) * image.width + x]]);
}

}  // namespace

ScreenImage RenderScreen(const DisplayAdapter& adapter) {
  ScreenImage image;
  const int mode = adapter.GetMode();
  ScreenSize size = ScreenSizeOfMode(mode);
  // Tested by kind and not by size: SVGA has a known size but no renderer here, so it too gives an
  // empty image.
  if (!IsCgaMode(mode) && !IsPlanarMode(mode) && mode != kModeMcga) return image;
  image.width = size.width;
  image.height = size.height;
  image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
  if (mode == kModeMcga)
    RenderLinear(adapter, image);
  else if (IsPlanarMode(mode))
    RenderPlanar(adapter, image);
  else
    RenderCga(adapter, image, mode == kModeCga2 ? 1 : 2);
  return image;
}

}  // namespace viewer
