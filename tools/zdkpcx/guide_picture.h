// The picture of the sample book: how a book is made, drawn in 320 x 200
// with 256 colours (a chain of boxes from the source to the reader).
#pragma once

#include "tools/zdkpcx/pcx_encoder.h"

namespace zdkpcx {

Image DrawGuidePicture();

}  // namespace zdkpcx
