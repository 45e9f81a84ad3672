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
#include <string_view>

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

// Calls keyword(text) for each in-line keyword of an object line, in order:
// the line without its blanks at either end is cut after each 0xF3 up to the
// next 0xF2 (with no 0xF2 left, the rest without its last character), then
// after that 0xF2.
template <class F>
void ForEachInlineKeyword(std::string_view line, F&& keyword) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  std::string_view t = line.substr(first, line.find_last_not_of(' ') - first + 1);
  for (size_t at; (at = t.find(kKeywordStart)) != std::string_view::npos;) {
    t = t.substr(at + 1);
    const size_t close = t.find(kKeywordEnd);
    if (close != std::string_view::npos) {
      keyword(t.substr(0, close));
      t = t.substr(close + 1);
    } else {
      keyword(t.substr(0, t.empty() ? 0 : t.size() - 1));
    }
  }
}

// ESC letter value.
inline std::string ControlLine(char letter, const std::string& value) {
  return std::string(1, kControl) + letter + value;
}

// 0x11 file "," line 0x16: the part of a link in front of its text.
inline std::string LinkPrefix(const std::string& file, long line) {
  return std::string(1, kLinkStart) + file + "," + std::to_string(line) + kLinkTextStart;
}

}  // namespace bookformat
