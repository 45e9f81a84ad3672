#include "viewer/present/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

#include "host/files.h"
#include "host/run_error.h"

namespace viewer {

namespace {

// An emulated screen is large areas of few colours: the fastest zlib level
// without row filters keeps files small at a fraction of the default's time.
constexpr int kCompressionLevel = Z_BEST_SPEED;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports failures by longjmp to the setjmp below; nothing with a
// destructor is created between the two.
bool Encode(const ScreenImage& image, std::vector<png_bytep>& rows, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(const ScreenImage& image) {
  if (image.width <= 0 || image.height <= 0) return {};
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    rows[y] = const_cast<png_bytep>(image.rgb.data()) + static_cast<size_t>(y) * image.width * 3;
  std::string out;
  if (!Encode(image, rows, out)) return {};
  return out;
}

void WritePngFile(std::string_view name, const ScreenImage& image) {
  std::string bytes = EncodePng(image);
  if (bytes.empty()) throw host::RunError(host::err::kDeviceIoError, std::string(name));
  host::RecordFile file(name, bytes.size(), host::RecordFile::Mode::kCreate);
  file.Write(1, bytes);
  file.Close();
}

}  // namespace viewer
