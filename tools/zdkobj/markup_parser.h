// Reading one line of book source.
//
// A source line is UTF-8.  Tabs are expanded to the next multiple of 8
// columns, then every character becomes its code page 437 byte.  In text and
// headings the markup becomes object marks:
//   [[name|text]]  0x11 text 0x10, the link id of the slot = the id of name
//   [[name]]       the same, showing the target's own text
//   {{text}}       0xF3 text 0xF2, an in-line keyword
//   \x             the character x itself, for x one of  \ [ ] { } | =
// A backslash before any other character is an ordinary backslash.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkobj {

// The line in code page 437 and, for each byte, its source column.  Decoding
// into the same DecodedLine again reuses its storage.
struct DecodedLine {
  std::string bytes;
  // Empty when every byte i is column i + 1 (and the caller allowed it).
  std::vector<int> columns;
  int Column(size_t i) const { return columns.empty() ? static_cast<int>(i) + 1 : columns[i]; }
};

// False (with a diagnostic) for malformed UTF-8 or a character that code
// page 437 does not have.  With listPlainColumns false, a line of ASCII
// without tabs gets no column list.
bool DecodeSourceLine(std::string_view utf8, int lineNumber, DecodedLine& out,
                      std::vector<Diagnostic>& diagnostics, bool listPlainColumns = true);

struct LinkTarget {
  int16_t id = 0;
  std::string text;  // what [[name]] shows, code page 437
};
// The target of a link name, or why there is none (the whole message).
struct LinkResolution {
  std::optional<LinkTarget> target;
  std::string problem;
};
using LinkResolver = std::function<LinkResolution(const std::string& name)>;

// The markup of bytes [begin, end) of the line, appended to out.  Errors are
// added to the diagnostics; the cells are then incomplete.
void ParseMarkup(const DecodedLine& line, size_t begin, size_t end, int lineNumber,
                 const LinkResolver& resolver, std::vector<Diagnostic>& diagnostics, CellLine& out);
CellLine ParseMarkup(const DecodedLine& line, size_t begin, size_t end, int lineNumber,
                     const LinkResolver& resolver, std::vector<Diagnostic>& diagnostics);

// Whether a byte cannot stand where it is (cheap; ForbiddenByte says why).
bool IsForbiddenByte(unsigned char byte, bool inText);
// Why a byte cannot stand where it is, or nothing.  Line breaks and the DOS
// end-of-file byte would cut the book's text files anywhere; in text and
// headings the mark bytes would be read as marks.
std::optional<std::string> ForbiddenByte(unsigned char byte, bool inText);

bool IsEscapable(char c);
// Link and target names: letters, digits and . _ - : /
bool IsValidName(std::string_view name);
// A link name: a name, or FILE#NAME for a name of another source of the
// book (the same characters on either side; an empty NAME is the file itself).
bool IsValidLinkName(std::string_view name);

// A "{#name}" that ends [begin, end) (blanks after it allowed) and is not
// escaped: the position of its "{", or npos.
size_t FindTrailingTarget(const std::string& bytes, size_t begin, size_t end);

// The text of object bytes without link and keyword marks, a leading heading
// mark and surrounding blanks: what a link to a heading shows by default.
std::string PlainText(std::string_view bytes);

// #INCLUDE in any letter case, and the file it names: from column 9,
// leading blanks skipped, up to the first blank.
bool IsIncludeDirective(std::string_view bytes);
std::string IncludeFileName(std::string_view bytes);

}  // namespace zdkobj
