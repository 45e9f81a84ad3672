// Reads a PNG back for the tests: 8-bit RGB pixels, whatever the file holds.
#pragma once

#include <string>

#include "viewer/screen_image.h"

namespace viewer::testing {

// width 0 when the bytes are not a readable PNG.
ScreenImage DecodePng(const std::string& bytes);

}  // namespace viewer::testing
