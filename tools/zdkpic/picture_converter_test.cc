// Pictures made into PCX files, checked by showing them with the picture
// viewer's own decoder on its emulated VGA.
#include "tools/zdkpic/picture_converter.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "viewer/picture_viewer.h"
#include "viewer/screen_image.h"

namespace zdkpic {
namespace {

using Rgba = std::array<uint8_t, 4>;

// Encodes through libpng's simplified interface in two passes, the first to learn the size and the
// second to write. The pixels must be w * h entries, rows top down.
std::string PngOf(int w, int h, const std::vector<Rgba>& pixels) {
  png_image image;
  // libpng wants the structure zeroed before its version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer given, this call only stores the needed size. The row stride of 0 means rows
  // packed without gaps.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::string bytes(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
  // The second call sets size to the bytes really written, so the string is cut to that.
  bytes.resize(size);
  return bytes;
}

// Encodes w * h packed RGB triples with libjpeg, one row at a time, into a buffer in memory.
std::string JpegOf(int w, int h, const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error manager must be in place before the compressor is created, which may already report
  // through it.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  // A null buffer and a size of 0 make libjpeg allocate the memory itself; it belongs to this
  // function, which frees it after copying the bytes.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before. The quality comes after, or the
  // defaults would replace it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // JSAMPROW is not const, hence the cast; the compressor only reads the row.
    JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(w) * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

// A drawing: flat red and blue halves, the top left corner transparent.
std::string Drawing() {
  const int w = 200, h = 100;
  std::vector<Rgba> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = x < w / 2 ? Rgba{220, 0, 0, 255} : Rgba{0, 0, 200, 255};
      if (x < 20 && y < 20) c = {0, 0, 0, 0};
      px[static_cast<size_t>(y) * w + x] = c;
    }
  return PngOf(w, h, px);
}

// A photograph: smooth gradients with grain, no two neighbours alike.
std::string Photograph() {
  const int w = 400, h = 300;
  std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
  unsigned seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A fixed seed and wrapping unsigned arithmetic give the same grain, 0 to 23, on each run.
      seed = seed * 1103515245u + 12345u;
      int grain = static_cast<int>((seed >> 16) % 24);
      uint8_t* p = rgb.data() + static_cast<size_t>((y * w + x) * 3);
      // Without the limit, the right edge could reach 254 + 23 = 277 and wrap round to a dark 21.
      p[0] = static_cast<uint8_t>(std::min(255, x * 255 / w + grain));
      p[1] = static_cast<uint8_t>(std::min(255, y * 255 / h + grain));
      p[2] = static_cast<uint8_t>(std::min(255, 128 + grain));
    }
  return JpegOf(w, h, rgb);
}

// The video mode the viewer ended in and the screen as it would be seen.
struct Shown {
  int mode = 0;
  viewer::ScreenImage screen;
};

// Runs the file through the viewer on an emulated VGA, so the tests check what is displayed rather
// than the PCX bytes.
Shown Show(const std::string& pcx) {
  viewer::ViewerState state(viewer::AdapterKind::kVga);
  state.fileName = "PIC.PCX";
  viewer::PcxInput input(viewer::MemorySource(pcx));
  auto message = viewer::ViewPcxInput(state, input);
  // The message is read only if the expectation fails, as gtest evaluates the streamed part only
  // then.
  EXPECT_FALSE(message) << *message;
  return {state.adapter.GetMode(), viewer::RenderScreen(state.adapter)};
}

// The red, green and blue of one screen pixel; x and y must lie inside the screen.
std::array<int, 3> At(const viewer::ScreenImage& s, int x, int y) {
  const uint8_t* p = s.rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 3;
  return {p[0], p[1], p[2]};
}

// The factor is the smaller of 640 / 200 = 3.2 and 480 / 100 = 4.8, cut to 3.
TEST(ConvertPictureTest, ADrawingGoesToSixteenColoursAt640By480ScaledByAWholeFactorAndCentred) {
  ConvertedPicture pic = ConvertPicture(Drawing());
  ASSERT_EQ(pic.problem, "");
  EXPECT_EQ(pic.colours, 16);
  EXPECT_EQ(pic.width, 640);
  EXPECT_EQ(pic.height, 480);
  EXPECT_EQ(pic.sourceWidth, 200);
  Shown s = Show(pic.pcx);
  EXPECT_EQ(s.mode, 0x12);
  ASSERT_EQ(s.screen.width, 640);
  ASSERT_EQ(s.screen.height, 480);
  // 200 x 100 three times over is 600 x 300, at (20, 90).
  auto red = At(s.screen, 200, 240), blue = At(s.screen, 500, 240);
  // The limits are loose because the palette and the VGA's 6-bit levels can shift a colour a
  // little.
  EXPECT_GT(red[0], 180);
  EXPECT_LT(red[2], 60);
  EXPECT_GT(blue[2], 160);
  EXPECT_LT(blue[0], 60);
  EXPECT_EQ(At(s.screen, 10, 240), (std::array<int, 3>{0, 0, 0}));   // beside the picture
  EXPECT_EQ(At(s.screen, 320, 80), (std::array<int, 3>{0, 0, 0}));   // above it
  EXPECT_EQ(At(s.screen, 320, 395), (std::array<int, 3>{0, 0, 0}));  // below it
  // The transparent corner lies on white.
  auto corner = At(s.screen, 30, 100);
  // Screen point (30, 100) is (10, 10) inside the picture, so source pixel (3, 3), well within the
  // 20 x 20 transparent corner.
  EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 220);
}

TEST(ConvertPictureTest, APhotographGoesTo256ColoursAt320By200WithItsShapeKept) {
  ConvertedPicture pic = ConvertPicture(Photograph());
  ASSERT_EQ(pic.problem, "");
  EXPECT_EQ(pic.colours, 256);
  Shown s = Show(pic.pcx);
  EXPECT_EQ(s.mode, 0x13);
  ASSERT_EQ(s.screen.width, 320);
  ASSERT_EQ(s.screen.height, 200);
  // 4:3 fills the 4:3 screen: no black edge; the gradients run as drawn.
  auto topLeft = At(s.screen, 2, 2), bottomRight = At(s.screen, 317, 197);
  EXPECT_LT(topLeft[0], 60);
  EXPECT_GT(bottomRight[0], 200);
  EXPECT_GT(bottomRight[1], 200);
  // Blue is at least 128 throughout the source, even where red and green start near 0.
  EXPECT_GT(topLeft[2], 100);
}

TEST(ConvertPictureTest, TheColoursCanBeChosenByHand) {
  ConvertedPicture drawing = ConvertPicture(Drawing(), Colours::k256);
  ASSERT_EQ(drawing.problem, "");
  EXPECT_EQ(Show(drawing.pcx).mode, 0x13);
  // 200 x 100 in the 320 x 240 of square pixels: 320 x 160, 133 rows high.
  Shown s = Show(drawing.pcx);
  // 133 of 200 rows leave about 33 black ones above, so row 20 is still black, while (60, 100)
  // lies in the red left half.
  EXPECT_EQ(At(s.screen, 160, 20), (std::array<int, 3>{0, 0, 0}));
  EXPECT_GT(At(s.screen, 60, 100)[0], 180);
  ConvertedPicture photo = ConvertPicture(Photograph(), Colours::k16);
  ASSERT_EQ(photo.problem, "");
  EXPECT_EQ(Show(photo.pcx).mode, 0x12);
}

TEST(ConvertPictureTest, WhatIsNoPictureSaysWhy) {
  EXPECT_EQ(ConvertPicture("GIF89a...").problem, "neither a PNG nor a JPEG file");
  std::string png = Drawing();
  // The cut files keep their opening signature, so the format is recognised and the failure comes
  // from decoding, with a problem that names the format.
  EXPECT_NE(ConvertPicture(png.substr(0, png.size() / 2)).problem.find("PNG file"), std::string::npos);
  std::string jpeg = Photograph();
  EXPECT_NE(ConvertPicture(jpeg.substr(0, 40)).problem.find("JPEG file"), std::string::npos);
  EXPECT_TRUE(ConvertPicture(jpeg.substr(0, 40)).pcx.empty());
}

}  // namespace
}  // namespace zdkpic
