/*
 * Turns BASIC's 1-based positions into string_view offsets, settling out-of-range values before
 * they reach substr or a cast to size_t. The functions share no state. Letters and blanks are told
 * by plain byte comparison, so the locale has no say in them. A number in a text is read in two
 * steps: Val gives a double, and RoundHalfEven makes it an integer.
 */
#include "host/basic_text.h"

#include <cmath>
#include <cstdlib>

namespace host {

// Position 5 of "ZDT.TOC" is offset 4, which gives "TOC". A start below 1 becomes 1 without
// shortening length: start 0 and length 2 on "ABC" give "AB".
std::string Mid(std::string_view s, long start, long length) {
  if (start < 1) start = 1;
  // substr throws for an offset past the end, so such a start is answered here.
  if (start > static_cast<long>(s.size())) return {};
  size_t from = static_cast<size_t>(start - 1);
  if (length < 0) return std::string(s.substr(from));
  return std::string(s.substr(from, static_cast<size_t>(length)));
}

std::string Left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, long n) {
  if (n <= 0) return {};
  // Without this test the subtraction below would wrap around for an n above the size.
  if (static_cast<size_t>(n) >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

long InStr(long start, std::string_view s, std::string_view pattern) {
  if (start < 1) start = 1;
  if (start > static_cast<long>(s.size()) + 1) return 0;
  if (pattern.empty()) return start <= static_cast<long>(s.size()) ? start : 0;
  size_t at = s.find(pattern, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

// capitals must hold no a-z, since a folded byte of text can never equal one.
bool StartsInCapitals(std::string_view text, std::string_view capitals) {
  if (text.size() < capitals.size()) return false;
  for (size_t i = 0; i < capitals.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != capitals[i]) return false;
  }
  return true;
}

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Space(long n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

std::string RepeatChar(long n, char c) {
  return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string();
}

std::string PadRight(std::string_view s, long width) {
  if (width <= 0) return {};
  std::string out(s.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

std::string Str(long long n) {
  return (n < 0 ? std::string() : std::string(" ")) + std::to_string(n);
}

std::string NumberText(long long n, bool moreFollows) {
  return Str(n) + (moreFollows ? " " : "");
}

// Only a sign, digits and one point are gathered, so strtod never sees an exponent or a word such
// as "inf": "1E3" gives 1. An empty number or a lone sign gives 0.
double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string number;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) number += s[i++];
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') number += s[i++];
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') number += s[i++];
  }
  // strtod gives the nearest double, so "2.5" is exactly 2.5 for the rounding.
  return std::strtod(number.c_str(), nullptr);
}

long long RoundHalfEven(double v) {
  // A text of a few hundred digits reads as a huge (or infinite) value; it
  // saturates instead of overflowing the conversion.
  if (std::isnan(v)) return 0;
  // Just under 2^63 (about 9.223e18), so the last cast stays in range.
  constexpr double kLimit = 9.2e18;
  if (v >= kLimit) return static_cast<long long>(kLimit);
  if (v <= -kLimit) return -static_cast<long long>(kLimit);
  // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2, 3.5 gives
  // 4.
  return static_cast<long long>(std::nearbyint(v));
}

}  // namespace host
