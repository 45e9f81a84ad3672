// Marks and control letters inside book text.
//
// Object text (input of the builder):
//   0x11 link start ... 0x10 link end      the n-th 0x11 of a line takes link id n
//   0xF3 keyword start ... 0xF2 keyword end (an in-line keyword)
// Book files (module, contents, keyword index):
//   0x11 file "," line 0x16 text 0x10      a link; the reader cuts file..0x16
//   ESC letter value                      a control line, not shown or counted
//   0x18 text                             a heading line other than the title
#pragma once

#include <string>

namespace bookformat {

constexpr char kLinkStart = 0x11;
constexpr char kLinkEnd = 0x10;
constexpr char kLinkTextStart = 0x16;
constexpr char kKeywordStart = static_cast<char>(0xF3);
constexpr char kKeywordEnd = static_cast<char>(0xF2);
constexpr char kHeadingMark = 0x18;
constexpr char kControl = 0x1B;

// Control letters (the byte after ESC).
constexpr char kTitleLetter = 'T';
constexpr char kAboutLetter = 'A';
constexpr char kTempDirLetter = 'U';
constexpr char kPrinterLetter = 'P';
constexpr char kLinkDirLetter = 'D';
constexpr char kRowsLetter = 'R';
constexpr char kColumnsLetter = 'C';
constexpr char kHelpBookLetter = '?';
constexpr char kModuleListLetter = 'L';

// The target written for a link that matches no heading or #INCLUDE line.
inline constexpr const char* kUnknownTarget = "Unknown.Fil,1";

// ESC letter value.
inline std::string ControlLine(char letter, const std::string& value) {
  return std::string(1, kControl) + letter + value;
}

// 0x11 file "," line 0x16: the part of a link in front of its text.
inline std::string LinkPrefix(const std::string& file, long line) {
  return std::string(1, kLinkStart) + file + "," + std::to_string(line) + kLinkTextStart;
}

}  // namespace bookformat
