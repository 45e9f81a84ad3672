/*
 * Checks the 256-colour PCX encoder in two ways: single header, run and palette bytes are compared
 * with known values, and whole files go through Decode, whose pixels must equal the ones encoded.
 * Decode also checks that each line ends on a run boundary and that the palette closes the file.
 */
#include "tools/zdkpcx/pcx_encoder.h"

#include <gtest/gtest.h>

#include "tools/zdkpcx/guide_picture.h"

namespace zdkpcx {
namespace {

int Get16(const std::string& s, size_t at) {
  // The casts keep bytes of 0x80 and above from turning negative where char is signed; the low
  // byte comes first.
  return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8);
}

// The usual decoder: runs may not cross the end of a line.
std::vector<uint8_t> Decode(const std::string& pcx, int width, int height, int bytesPerLine) {
  std::vector<uint8_t> pixels;
  size_t at = 128;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> line;
    while (static_cast<int>(line.size()) < bytesPerLine) {
      uint8_t b = static_cast<uint8_t>(pcx.at(at++));
      int count = 1;
      // A byte with both top bits set is a count in its low six bits, and the colour follows. A
      // single pixel of colour 0xC0 or above therefore needs a count of one before it.
      if (b >= 0xC0) {
        count = b & 0x3F;
        b = static_cast<uint8_t>(pcx.at(at++));
      }
      line.insert(line.end(), static_cast<size_t>(count), b);
    }
    EXPECT_EQ(static_cast<int>(line.size()), bytesPerLine) << "a run crosses the end of line " << y;
    // Cuts off the padding, so bytesPerLine may not be less than width.
    pixels.insert(pixels.end(), line.begin(), line.begin() + width);
  }
  EXPECT_EQ(static_cast<uint8_t>(pcx.at(at)), 0x0C);
  EXPECT_EQ(pcx.size(), at + 1 + 768);
  return pixels;
}

TEST(EncodePcx256Test, WritesTheHeaderRunsAndPalette) {
  Image image;
  image.width = 3;
  image.height = 2;
  image.pixels = {7, 7, 0xC5, 1, 2, 3};
  image.palette[3 * 7] = 255;
  std::string pcx = EncodePcx256(image);
  EXPECT_EQ(pcx[0], 10);
  EXPECT_EQ(pcx[1], 5);
  EXPECT_EQ(pcx[2], 1);
  EXPECT_EQ(pcx[3], 8);
  // The maximum is inclusive: 3 pixels run from 0 to 2.
  EXPECT_EQ(Get16(pcx, 8), 2);  // xmax
  EXPECT_EQ(Get16(pcx, 10), 1);
  EXPECT_EQ(pcx[65], 1);
  EXPECT_EQ(Get16(pcx, 66), 4);  // bytes per line, even
  // Line 1: a run of two 7s, 0xC5 behind a count of one, the padding byte.
  EXPECT_EQ(pcx.substr(128, 5), std::string("\xC2\x07\xC1\xC5\x00", 5));
  EXPECT_EQ(Decode(pcx, 3, 2, 4), image.pixels);
  EXPECT_EQ(static_cast<uint8_t>(pcx[pcx.size() - 768 + 3 * 7]), 255);
}

TEST(EncodePcx256Test, LongRunsAreCutAt63) {
  Image image;
  image.width = 100;
  image.height = 1;
  image.pixels.assign(100, 9);
  std::string pcx = EncodePcx256(image);
  // 0xFF is 0xC0 + 63 and 0xE5 is 0xC0 + 37.
  EXPECT_EQ(pcx.substr(128, 4), "\xFF\x09\xE5\x09");  // 63 + 37
  EXPECT_EQ(Decode(pcx, 100, 1, 100), image.pixels);
}

TEST(EncodePcx256Test, TheGuidePictureDecodesToItself) {
  Image image = DrawGuidePicture();
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(Decode(EncodePcx256(image), 320, 200, 320), image.pixels);
}

}  // namespace
}  // namespace zdkpcx
