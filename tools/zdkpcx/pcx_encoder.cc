#include "tools/zdkpcx/pcx_encoder.h"

namespace zdkpcx {

namespace {

constexpr int kMaxRun = 63;

void Put16(std::string& s, size_t at, int value) {
  s[at] = static_cast<char>(value & 0xFF);
  s[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string EncodePcx256(const Image& image) {
  const int bytesPerLine = image.width + (image.width & 1);
  std::string out(128, '\0');
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version: palette information present
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  Put16(out, 4, 0);
  Put16(out, 6, 0);
  Put16(out, 8, image.width - 1);
  Put16(out, 10, image.height - 1);
  Put16(out, 12, 72);
  Put16(out, 14, 72);
  out[65] = 1;  // planes
  Put16(out, 66, bytesPerLine);
  Put16(out, 68, 1);  // colour palette
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine), 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      line[static_cast<size_t>(x)] = image.pixels[static_cast<size_t>(y * image.width + x)];
    // Runs end with the line, as the usual PCX readers expect.
    for (size_t x = 0; x < line.size();) {
      size_t run = 1;
      while (x + run < line.size() && run < kMaxRun && line[x + run] == line[x]) ++run;
      if (run > 1 || line[x] >= 0xC0) out += static_cast<char>(0xC0 | run);
      out += static_cast<char>(line[x]);
      x += run;
    }
  }
  out += static_cast<char>(0x0C);
  out.append(reinterpret_cast<const char*>(image.palette.data()), image.palette.size());
  return out;
}

}  // namespace zdkpcx
