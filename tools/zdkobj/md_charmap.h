// Markdown text into code page 437.
//
// Every character code page 437 has becomes its byte, except those whose
// bytes would act in the book's files, on a printer or in the reader (the
// bell, backspace, tab, line and page breaks, the link and keyword marks,
// the DOS end-of-file mark, ESC): they and the common typographic characters
// code page 437 lacks take their nearest form (quotes, dashes, "...", arrows
// as "->", (c), TM, bullets as ∙, heavy and rounded box lines as the single
// ones).  Zero-width characters and emoji modifiers vanish; anything else
// becomes "?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zdkobj {

// The code page 437 form of one code point: "" to drop it; nothing (false)
// when there is none.
bool Cp437FormOf(char32_t codePoint, std::string& out);

// A run of characters that became "?".
struct UnmappedRun {
  size_t offset = 0;  // byte offset in the UTF-8 text of its first character
  int count = 0;      // characters
  std::string text;   // the characters, UTF-8
};

// The text in code page 437, with the runs that have no form.  Malformed
// UTF-8 counts as such a run.  Tabs become one blank (callers that keep
// tabs expand them first).
std::string MapToCp437(std::string_view utf8, std::vector<UnmappedRun>* unmapped);

// The same without the unmapped runs, blanks trimmed off both ends.
std::string Cp437Trimmed(std::string_view utf8);

// Reads one code point at i (moving i past it); false for malformed UTF-8
// (i then moves one byte).
bool NextCodePoint(std::string_view utf8, size_t& i, char32_t& codePoint);

}  // namespace zdkobj
