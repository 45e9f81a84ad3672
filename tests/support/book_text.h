// Pieces of book text for fixtures: a link in the stored markup and lines
// ended the way book files end them.  Only tests include this.
#pragma once

#include <initializer_list>
#include <string>

namespace test_support {

// 0x11 target 0x16 text 0x10: a link as a module file stores it.
inline std::string Link(const std::string& target, const std::string& text) {
  return "\x11" + target + "\x16" + text + "\x10";
}

// The lines, each ended by CR LF.
inline std::string Crlf(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

}  // namespace test_support
