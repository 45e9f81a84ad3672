// The About box: the book's title and About lines, the product line and the
// free memory.  Without waiting it is the start-up banner, which stays until
// the first module is drawn over it; with waiting it has an OK button.
//
// Rows with A About lines: the box from row 4, A + 13 rows high (columns 11
// to 70); the title on row 6, the About lines on rows 7 ... 6 + A, the
// product line on 8 + A, the memory on 12 + A, and with OK the separator on
// 14 + A and the button on 15 + A.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

inline constexpr const char* kProductTitle = "Zendrake Hypertext Reader for terminals";

void AboutBox(ReaderState& state, int wait);

}  // namespace zdt
