/*
 * Decodes through libpng's simplified API, which converts the file's pixels to the format
 * requested between its two read calls.
 */
#include "viewer/testing/png_reader.h"

#include <png.h>

#include <cstring>

namespace viewer::testing {

ScreenImage DecodePng(const std::string& bytes) {
  ScreenImage image;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return image;
  png.format = PNG_FORMAT_RGB;
  // The buffer size follows from the format, which must therefore be set first.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return image;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb = std::move(rgb);
  return image;
}

}  // namespace viewer::testing
