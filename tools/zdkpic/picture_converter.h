// A PNG or JPEG file made into a PCX file for the picture viewer: decoded,
// laid on the screen of its mode (picture_layout.h), its colours chosen and
// dithered by libimagequant, and encoded.
#pragma once

#include <string>
#include <string_view>

#include "tools/zdkpic/picture_layout.h"

namespace zdkpic {

struct ConvertedPicture {
  std::string pcx;  // the file's bytes; empty when the picture cannot be read
  std::string problem;
  int sourceWidth = 0, sourceHeight = 0;
  int width = 0, height = 0;  // of the PCX picture
  int colours = 0;            // 16 or 256
};

ConvertedPicture ConvertPicture(std::string_view fileBytes, Colours colours = Colours::kChoose);

}  // namespace zdkpic
