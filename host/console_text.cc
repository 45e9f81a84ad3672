#include "host/console_text.h"

namespace host {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The length of the well-formed UTF-8 character at s[i] (overlong forms,
// surrogates and code points past U+10FFFF are not), or 0.
size_t CharacterLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = at(i);
  size_t n;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

std::string ConsoleSafeText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c == '\n' || (c >= 0x20 && c != 0x7F))
        out += static_cast<char>(c);
      else
        AppendByteEscape(out, c);
      ++i;
      continue;
    }
    const size_t n = CharacterLength(s, i);
    if (n == 0) {
      AppendByteEscape(out, c);
      ++i;
    } else if (const unsigned char low = static_cast<unsigned char>(s[i + 1]);
               c == 0xC2 && low < 0xA0) {
      // U+0080 to U+009F (C2 80 to C2 9F): CSI, OSC and the rest, which a
      // UTF-8 terminal obeys too.
      out += "\\u00";
      out += kHex[low >> 4];
      out += kHex[low & 15];
      i += 2;
    } else {
      out.append(s, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace host
