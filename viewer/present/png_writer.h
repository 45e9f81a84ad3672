// The emulated screen as a PNG file: 8-bit RGB at the mode's resolution.
#pragma once

#include <string>
#include <string_view>

#include "viewer/screen_image.h"

namespace viewer {

// The PNG file's bytes; empty when libpng fails.
std::string EncodePng(const ScreenImage& image);

// Encodes and writes the image; throws host::RunError when the file cannot
// be written.
void WritePngFile(std::string_view name, const ScreenImage& image);

}  // namespace viewer
