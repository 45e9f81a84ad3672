// The PCX file header: the first 128 bytes of a picture file.
//
//   offset size field
//     0     1   manufacturer          10 for every PCX file
//     1     1   version               5 carries palette information
//     2     1   encoding              1 = run-length encoded
//     3     1   bits per pixel        per plane: 1, 2 or 8
//     4     2   xmin, ymin, xmax, ymax (8 bytes)  the picture's rectangle, inclusive
//    16    48   16-colour palette     16 entries of red, green, blue bytes
//    65     1   planes                1 or 4
//    66     2   bytes per line        of one plane of one scan line, as stored
// All other bytes are ignored.  16-bit values are little-endian and read
// unsigned, as the format defines them.  The image data follows at offset 128;
// a 256-colour picture of version 5 may end with 0x0C and a 768-byte palette.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace viewer {

constexpr int kHeaderBytes = 128;
constexpr int kPcxManufacturer = 10;
constexpr int kRunLengthEncoding = 1;
constexpr int kPaletteVersion = 5;
constexpr int kPaletteMarker = 12;       // 0x0C before the 256-colour palette
constexpr int kPalette256Bytes = 768;    // 256 entries of red, green, blue

struct PcxHeader {
  int manufacturer = 0;
  int version = 0;
  int encoding = 0;
  int bitsPerPixel = 0;
  long xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  std::array<uint8_t, 48> palette16{};
  int planes = 0;
  long bytesPerLine = 0;

  long Width() const { return xmax - xmin + 1; }
  long Height() const { return ymax - ymin + 1; }
};

// Pre: header holds at least kHeaderBytes bytes.
PcxHeader ParsePcxHeader(std::string_view header);

}  // namespace viewer
