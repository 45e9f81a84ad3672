/*
 * Builds PCX files in memory from a picture's colour numbers. EncodePcx writes a 128-byte header,
 * has ScanLines pack the pixels into planes, compresses the result with EncodeRuns and appends the
 * 256-colour palette if there is one. The header and ScanLines both take their line length from
 * BytesPerLineFor, so the two agree. Header fields go out as the caller set them, without a check,
 * so headers outside the five kinds can be built too. PatternPicture supplies a ready picture to
 * encode.
 */
#include "viewer/testing/pcx_writer.h"

namespace viewer::testing {

// A positive bytesPerLine wins as it stands, even when odd or too short for the width. Otherwise
// the bits are rounded up to bytes and then to an even count: 100 pixels of 1 bit need 13 bytes
// and get 14.
long BytesPerLineFor(const PcxPicture& picture) {
  if (picture.bytesPerLine > 0) return picture.bytesPerLine;
  long bytes = (picture.width * picture.bitsPerPixel + 7) / 8;
  return bytes + (bytes & 1);
}

std::string ScanLines(const PcxPicture& p) {
  const long bpl = BytesPerLineFor(p);
  const int perByte = 8 / p.bitsPerPixel;
  std::string out;
  out.reserve(static_cast<size_t>(bpl * p.planes * p.height));
  for (long y = 0; y < p.height; ++y) {
    for (int k = 0; k < p.planes; ++k) {
      std::string plane(static_cast<size_t>(bpl), '\0');
      // A line length too short for the width cuts the row off instead of writing past the plane;
      // one that is longer leaves zero bytes at the end.
      for (long x = 0; x < p.width && x / perByte < bpl; ++x) {
        int value = p.pixels[static_cast<size_t>(y * p.width + x)];
        // With several planes, plane k holds bit k of the colour number: colour 5 sets planes 0
        // and 2.
        if (p.planes > 1) value = (value >> k) & 1;
        value &= (1 << p.bitsPerPixel) - 1;
        // The leftmost pixel takes the highest bits. At 2 bits per pixel, x = 0 is shifted by 6
        // and x = 3 by 0.
        int shift = 8 - p.bitsPerPixel * (static_cast<int>(x % perByte) + 1);
        char& byte = plane[static_cast<size_t>(x / perByte)];
        byte = static_cast<char>(byte | value << shift);
      }
      out += plane;
    }
  }
  return out;
}

std::string EncodeRuns(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    size_t run = 1;
    while (i + run < bytes.size() && run < 63 && bytes[i + run] == bytes[i]) ++run;
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    // A lone byte of 0xC0 or more would read as a count, so it gets a count of 1: C5 becomes C1
    // C5. The limit of 63 is what 6 bits hold, so 100 zero bytes become FF 00 E5 00.
    if (run > 1 || b >= 0xC0) out += static_cast<char>(0xC0 | run);
    out += static_cast<char>(b);
    i += run;
  }
  return out;
}

std::string EncodePcx(const PcxPicture& p) {
  std::string header(128, '\0');
  // Stores the low 16 bits, low byte first.
  auto word = [&](size_t at, long v) {
    header[at] = static_cast<char>(v & 0xFF);
    header[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  header[0] = static_cast<char>(p.manufacturer);
  header[1] = static_cast<char>(p.version);
  header[2] = static_cast<char>(p.encoding);
  header[3] = static_cast<char>(p.bitsPerPixel);
  word(4, p.xmin);
  word(6, p.ymin);
  // The corners are inclusive: width 320 from xmin 0 stores 319.
  word(8, p.xmin + p.width - 1);
  word(10, p.ymin + p.height - 1);
  for (size_t i = 0; i < p.palette16.size(); ++i) header[16 + i] = static_cast<char>(p.palette16[i]);
  header[65] = static_cast<char>(p.planes);
  const long bpl = BytesPerLineFor(p);
  word(66, bpl);
  std::string out = header;
  const std::string lines = ScanLines(p);
  if (p.runsAcrossLines) {
    out += EncodeRuns(lines);
  } else {
    const size_t lineBytes = static_cast<size_t>(bpl * p.planes);
    // A run stops at the end of the row but may pass from one plane to the next within it.
    for (size_t at = 0; at < lines.size(); at += lineBytes) out += EncodeRuns(lines.substr(at, lineBytes));
  }
  if (p.palette256) {
    out += static_cast<char>(12);
    out.append(reinterpret_cast<const char*>(p.palette256->data()), p.palette256->size());
  }
  return out;
}

// Colour numbers change every 3 pixels and move on by 7 per row, which gives short runs. Planes
// times bits must not exceed 8, or the numbers no longer fit a byte of pixels.
PcxPicture PatternPicture(int planes, int bitsPerPixel, long width, long height) {
  PcxPicture p;
  p.planes = planes;
  p.bitsPerPixel = bitsPerPixel;
  p.width = width;
  p.height = height;
  const int colours = 1 << (planes * bitsPerPixel);
  p.pixels.resize(static_cast<size_t>(width * height));
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x)
      p.pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x / 3 + y * 7) % colours);
  // Header colours of levels 0, 85, 170, 255, all distinct.
  for (int i = 0; i < 16; ++i) {
    // Red and green are the two base-4 digits of i, so no two entries match; blue mirrors red.
    // Entry 6 is 170, 85, 85.
    p.palette16[3 * i] = static_cast<uint8_t>((i & 3) * 85);
    p.palette16[3 * i + 1] = static_cast<uint8_t>(((i >> 2) & 3) * 85);
    p.palette16[3 * i + 2] = static_cast<uint8_t>((3 - (i & 3)) * 85);
  }
  if (bitsPerPixel == 8) {
    std::array<uint8_t, 768> palette;
    for (int i = 0; i < 256; ++i) {
      palette[3 * i] = static_cast<uint8_t>(i);
      palette[3 * i + 1] = static_cast<uint8_t>(255 - i);
      palette[3 * i + 2] = static_cast<uint8_t>((i * 4) & 0xFC);
    }
    p.palette256 = palette;
  }
  return p;
}

}  // namespace viewer::testing
