/*
 * Pays out first what an earlier run still owes, then reads codes until the line is full or the
 * input ends.
 */
#include "viewer/scan_line_decoder.h"

#include <algorithm>
#include <cstring>

namespace viewer {

bool ScanLineDecoder::DecodeLine(uint8_t* line) {
  size_t at = 0;
  if (carryCount_ > 0) {
    size_t n = std::min(static_cast<size_t>(carryCount_), lineBytes_);
    std::memset(line, carryValue_, n);
    at = n;
    carryCount_ -= static_cast<int>(n);
  }
  while (at < lineBytes_) {
    int b = input_.Next();
    if (b < 0) break;
    if (b < 0xC0) {
      line[at++] = static_cast<uint8_t>(b);
      continue;
    }
    int count = b & 0x3F;
    int value = input_.Next();
    // A count whose value byte is missing stores nothing, so the zero fill below starts where that
    // run would have begun.
    if (value < 0) break;
    size_t n = std::min(static_cast<size_t>(count), lineBytes_ - at);
    std::memset(line + at, value, n);
    at += n;
    if (n < static_cast<size_t>(count)) {
      carryCount_ = count - static_cast<int>(n);
      carryValue_ = static_cast<uint8_t>(value);
    }
  }
  if (at == lineBytes_) return true;
  std::memset(line + at, 0, lineBytes_ - at);
  return false;
}

}  // namespace viewer
