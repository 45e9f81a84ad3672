// The lines of a book source file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zdkobj {

// A line ends at LF, CR LF or a lone CR; a last line without an end counts.
// Unlike the book's own text files, 0x1A does not end the source: it is a
// character of the line, which the converter then refuses with its place,
// instead of dropping the rest of the file unseen.  The views point into
// bytes.
std::vector<std::string_view> SplitSourceLines(std::string_view bytes);

}  // namespace zdkobj
