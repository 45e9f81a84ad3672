// BASIC-style text helpers.  Positions count from 1, as the algorithms of the
// kit are written; texts are byte strings of code page 437.  Out-of-range
// positions and lengths behave as BASIC's string functions do: they give the
// empty string or the whole text, never an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// MID$(s, start[, length]): length < 0 means "to the end".
std::string Mid(std::string_view s, long start, long length = -1);
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);

// INSTR([start,] s, pattern): 1-based position of the first occurrence at or
// after start, 0 when none.  An empty pattern is found at start (when start is
// within the text plus one).
long InStr(long start, std::string_view s, std::string_view pattern);
inline long InStr(std::string_view s, std::string_view pattern) { return InStr(1, s, pattern); }

// Only a-z change; bytes above 127 stay as they are.
std::string UCase(std::string_view s);
// The other way: A-Z to a-z only.
std::string LCase(std::string_view s);
// True when s ends in tail, byte for byte.
bool EndsWith(std::string_view s, std::string_view tail);
// UCase(Left(text, Len(capitals))) = capitals, without the copies.
bool StartsInCapitals(std::string_view text, std::string_view capitals);

// Blanks (0x20) only; tabs and other bytes stay.
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

std::string Space(long n);
std::string RepeatChar(long n, char c);  // STRING$(n, c)

// The text padded with blanks or cut to exactly width bytes.
std::string PadRight(std::string_view s, long width);

// STR$: a blank (or "-") before the digits, nothing after.
std::string Str(long long n);
// The number as PRINT writes it: sign position, digits, and a trailing blank
// when more output follows on the same line.
std::string NumberText(long long n, bool moreFollows = true);

// VAL: leading blanks, optional sign, digits, optional fraction; stops at the
// first other byte.  A text without a number gives 0.
double Val(std::string_view s);
// Rounds halves to the even neighbour, as CINT does.  Values beyond the
// range of long long saturate; NaN gives 0.
long long RoundHalfEven(double v);

}  // namespace host
