#include "viewer/present/png_writer.h"

#include <png.h>

#include <cstring>

#include "host/files.h"
#include "host/run_error.h"

namespace viewer {

std::string EncodePng(const ScreenImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(png, size, 0, image.rgb.data(), 0, nullptr)) return {};
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return {};
  }
  bytes.resize(size);
  return bytes;
}

void WritePngFile(std::string_view name, const ScreenImage& image) {
  std::string bytes = EncodePng(image);
  if (bytes.empty()) throw host::RunError(host::err::kDeviceIoError, std::string(name));
  host::RecordFile file(name, bytes.size(), host::RecordFile::Mode::kCreate);
  file.Write(1, bytes);
  file.Close();
}

}  // namespace viewer
