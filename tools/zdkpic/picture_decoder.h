// PNG and JPEG files decoded into plain RGB pixels.  Transparency is laid
// over white, the page such pictures are drawn for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zdkpic {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top down
};

// Pictures above this many pixels are refused before any is decoded.
constexpr long long kMaxPixels = 40'000'000;

// By the file's signature, not its name.  False with the reason in problem
// for a file that is neither or that the library cannot read.
bool DecodePicture(std::string_view bytes, RgbImage& out, std::string& problem);

}  // namespace zdkpic
