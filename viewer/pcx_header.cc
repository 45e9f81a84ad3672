/*
 * Turns the leading bytes of a picture file into numbers by fixed offset and judges none of them;
 * ViewPcxInput checks the values.
 */
#include "viewer/pcx_header.h"

namespace viewer {

namespace {

// The casts keep bytes from 0x80 up from turning negative; the bytes 0x7F 0x02 give 127 + 512 =
// 639.
long Word(std::string_view h, size_t at) {
  return static_cast<unsigned char>(h[at]) | (static_cast<unsigned char>(h[at + 1]) << 8);
}

}  // namespace

PcxHeader ParsePcxHeader(std::string_view h) {
  PcxHeader header;
  header.manufacturer = static_cast<unsigned char>(h[0]);
  header.version = static_cast<unsigned char>(h[1]);
  header.encoding = static_cast<unsigned char>(h[2]);
  header.bitsPerPixel = static_cast<unsigned char>(h[3]);
  header.xmin = Word(h, 4);
  header.ymin = Word(h, 6);
  header.xmax = Word(h, 8);
  header.ymax = Word(h, 10);
  for (size_t i = 0; i < header.palette16.size(); ++i)
    header.palette16[i] = static_cast<uint8_t>(h[16 + i]);
  header.planes = static_cast<unsigned char>(h[65]);
  header.bytesPerLine = Word(h, 66);
  return header;
}

}  // namespace viewer
