/*
 * Turns heading text into link anchors one code point at a time: symbols are dropped, blanks
 * become "-" and the rest goes through Lower. AnchorSet builds on GithubAnchor and remembers what
 * it handed out, so headings must be added in file order for the numbers to fit.
 */
#include "tools/zdkobj/github_anchor.h"

#include "host/codepage437.h"
#include "tools/zdkobj/md_charmap.h"

namespace zdkobj {

namespace {

// Punctuation and symbols, which anchors leave out; letters, digits and
// marks of every script stay.
bool IsPunctuationOrSymbol(char32_t c) {
  if (c < 0x80) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                c == '-' || c == '_';
    return !keep;
  }
  // The exceptions below 0xC0 are letters and digits among the signs, such as the superscripts and
  // fractions. 0xD7 and 0xF7 are the opposite case, the times and division signs among letters.
  return (c >= 0x80 && c <= 0xBF && c != 0xAA && c != 0xB2 && c != 0xB3 && c != 0xB5 && c != 0xB9 && c != 0xBA &&
          c != 0xBC && c != 0xBD && c != 0xBE) ||
         c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x2E00 && c <= 0x2E7F) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65) || (c >= 0x1F000 && c <= 0x1FAFF) || c == 0xFEFF;
}

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F))
    return c + 32;
  // These capitals lie 80 below their small letters, 0x401 to 0x451, unlike the 32 of the main
  // Cyrillic block.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs capitals and small letters, even then odd,
    // except between 0x139 and 0x148 and from 0x179, where it is odd then even.
    bool oddFirst = (c >= 0x139 && c <= 0x148) || c >= 0x179;
    bool capital = oddFirst ? (c % 2 == 1) : (c % 2 == 0);
    return capital ? c + 1 : c;
  }
  return c;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string GithubAnchor(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    // The loop relies on NextCodePoint moving i forward even when it returns false.
    if (!NextCodePoint(text, i, c)) continue;
    if (IsPunctuationOrSymbol(c)) continue;
    // Blanks are not merged: "A & B" loses the sign and gives "a--b".
    if (c == ' ') {
      out += '-';
      continue;
    }
    host::AppendUtf8(out, Lower(c));
  }
  return out;
}

std::string AnchorSet::Add(std::string_view text) {
  const std::string base = GithubAnchor(text);
  // Three headings "Setup" give setup, setup-1 and setup-2, with the count kept under the base.
  std::string anchor = base;
  while (seen_.count(anchor)) anchor = base + "-" + std::to_string(++seen_[base]);
  // A numbered anchor is entered too, so a later heading "Setup 1" finds setup-1 taken and becomes
  // setup-1-1.
  seen_[anchor] = 0;
  return anchor;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int hi, lo;
    // A "%" without two hex digits after it is copied as it stands. Decoding gives bytes, so one
    // character may take several escapes.
    if (text[i] == '%' && i + 2 < text.size() &&
        (hi = HexValue(text[i + 1])) >= 0 && (lo = HexValue(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace zdkobj
