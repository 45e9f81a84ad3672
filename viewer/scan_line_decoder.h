// Run-length decoding of PCX scan lines.
//
// A byte below 0xC0 is a pixel byte; a byte of 0xC0 or more holds a count in
// its low 6 bits and the next byte is repeated that many times.  A run may end
// beyond the line: the bytes left over start the next line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/pcx_input.h"

namespace viewer {

class ScanLineDecoder {
 public:
  // lineBytes = planes x bytes per line.
  ScanLineDecoder(PcxInput& input, size_t lineBytes) : input_(input), lineBytes_(lineBytes) {}

  // Fills line[0 .. lineBytes).  When the file ends first, the rest of the
  // line is zero and the result is false.
  bool DecodeLine(uint8_t* line);

 private:
  PcxInput& input_;
  size_t lineBytes_;
  int carryCount_ = 0;  // bytes of the last run still owed to the next line
  uint8_t carryValue_ = 0;
};

}  // namespace viewer
