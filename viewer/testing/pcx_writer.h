// A small PCX writer for the viewer's tests, benchmark and fuzz seeds: builds
// files of the five kinds the viewer shows (and any other header on request)
// from a picture's colour numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace viewer::testing {

struct PcxPicture {
  int planes = 1;
  int bitsPerPixel = 8;
  int version = 5;
  int manufacturer = 10;
  int encoding = 1;
  long xmin = 0, ymin = 0;
  long width = 0, height = 0;
  long bytesPerLine = 0;  // 0: the even byte count the width needs
  std::array<uint8_t, 48> palette16{};
  std::optional<std::array<uint8_t, 768>> palette256;  // written with its 0x0C marker
  std::vector<uint8_t> pixels;  // colour numbers, width x height, rows top down
  // Encode the whole picture as one stream, so that runs cross line ends.
  bool runsAcrossLines = false;
};

long BytesPerLineFor(const PcxPicture& picture);
// The decoded scan lines: per row, plane after plane, bytesPerLine each.
std::string ScanLines(const PcxPicture& picture);
// Run-length code of bytes: runs of up to 63, bytes of 0xC0 and above as runs.
std::string EncodeRuns(const std::string& bytes);
std::string EncodePcx(const PcxPicture& picture);

// A picture of the given kind with a pattern of colour numbers that touches
// every colour it has, and a header palette of distinct colours.
PcxPicture PatternPicture(int planes, int bitsPerPixel, long width, long height);

}  // namespace viewer::testing
