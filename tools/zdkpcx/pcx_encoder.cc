/*
 * Turns an Image of colour numbers into the bytes of a PCX file. Both encoders fill a 128-byte
 * header by offset, then pass each line through AppendRuns; the 16-colour one first splits a row
 * into four bit planes. Callers must supply width * height pixels, since the loops index them
 * without a check.
 */
#include "tools/zdkpcx/pcx_encoder.h"

#include <algorithm>

namespace zdkpcx {

namespace {

// A run of 64 would not fit: 0xC0 | 64 is 0xC0 again, a count of zero.
constexpr int kMaxRun = 63;

void Put16(std::string& s, size_t at, int value) {
  s[at] = static_cast<char>(value & 0xFF);
  s[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Runs end with the line, as the usual PCX readers expect.
void AppendRuns(std::string& out, const std::vector<uint8_t>& line) {
  // 100 bytes of 5 become FF 05 (63 of them) and E5 05 (37). A single 0xC5 becomes C1 C5, as alone
  // it would read as a count.
  for (size_t x = 0; x < line.size();) {
    size_t run = 1;
    while (x + run < line.size() && run < kMaxRun && line[x + run] == line[x]) ++run;
    if (run > 1 || line[x] >= 0xC0) out += static_cast<char>(0xC0 | run);
    out += static_cast<char>(line[x]);
    x += run;
  }
}

}  // namespace

std::string EncodePcx16(const Image& image) {
  const int planeBytes = (image.width + 7) / 8;
  // Width 17 needs 3 bytes, padded to 4.
  const int bytesPerLine = planeBytes + (planeBytes & 1);
  std::string out(128, '\0');
  out[0] = 10;
  out[1] = 5;
  out[2] = 1;
  out[3] = 1;  // bits per pixel in each plane
  Put16(out, 8, image.width - 1);
  Put16(out, 10, image.height - 1);
  Put16(out, 12, 72);
  Put16(out, 14, 72);
  for (size_t i = 0; i < 48; ++i) out[16 + i] = static_cast<char>(image.palette[i]);
  out[65] = 4;
  Put16(out, 66, bytesPerLine);
  Put16(out, 68, 1);
  std::vector<uint8_t> plane(static_cast<size_t>(bytesPerLine));
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    for (int bit = 0; bit < 4; ++bit) {
      // The loop below only sets bits, so those of the previous plane must go first.
      std::fill(plane.begin(), plane.end(), 0);
      for (int x = 0; x < image.width; ++x)
        if (row[x] & (1 << bit)) plane[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
      AppendRuns(out, plane);
    }
  }
  return out;
}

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
  // For an odd width the extra last byte is never written below and stays 0.
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine), 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      line[static_cast<size_t>(x)] = image.pixels[static_cast<size_t>(y) * image.width + x];
    AppendRuns(out, line);
  }
  // Readers look for this marker 769 bytes before the end, so nothing may follow the palette.
  out += static_cast<char>(0x0C);
  out.append(reinterpret_cast<const char*>(image.palette.data()), image.palette.size());
  return out;
}

}  // namespace zdkpcx
