// A minimal PCX encoder for the two kinds of picture the viewer shows best:
//
// 256 colours (one plane of 8 bits per pixel, version 5), its 320 x 200 mode:
//   128-byte header (manufacturer 10, version 5, encoding 1, 8 bits, 1
//   plane, bytes per line = width rounded up to even), then every scan line
//   run-length coded (a byte of 0xC0 or more is a count in its low 6 bits
//   followed by the value; other bytes stand for themselves), then 0x0C and
//   the 256 colours as red, green, blue bytes.
// 16 colours (four planes of 1 bit, version 5), its 640 x 480 mode:
//   the same header with 1 bit, 4 planes, bytes per line = width / 8 rounded
//   up to even, and the 16 colours at offset 16; every scan line holds plane
//   0 (bit 0 of each colour number) to plane 3, leftmost pixel in the high
//   bit, each plane run-length coded on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zdkpcx {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;             // width * height colour numbers
  std::array<uint8_t, 768> palette{};      // red, green, blue of 0 ... 255
};

std::string EncodePcx256(const Image& image);
// Colour numbers 0 to 15; palette entries 0 to 15 are used.
std::string EncodePcx16(const Image& image);

}  // namespace zdkpcx
