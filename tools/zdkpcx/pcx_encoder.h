// A minimal PCX encoder: 256-colour images (one plane of 8 bits per pixel,
// version 5), the kind the picture viewer shows in its 320 x 200 mode.
//
//   128-byte header (manufacturer 10, version 5, encoding 1, 8 bits, 1
//   plane, bytes per line = width rounded up to even), then every scan line
//   run-length coded (a byte of 0xC0 or more is a count in its low 6 bits
//   followed by the value; other bytes stand for themselves), then 0x0C and
//   the 256 colours as red, green, blue bytes.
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

}  // namespace zdkpcx
