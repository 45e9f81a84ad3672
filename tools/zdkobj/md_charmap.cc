/*
 * Turns UTF-8 text into code page 437 bytes, one code point at a time. MapToCp437 copies printable
 * ASCII straight through, decodes everything else with NextCodePoint and asks Cp437FormOf for the
 * bytes to write, first trying to merge a combining accent with the letter before it. Cp437FormOf
 * consults the replacement tables here before the host's exact mapping, so a table entry wins over
 * a character's own byte. The tables are constant and no state passes from one call to the next.
 */
#include "tools/zdkobj/md_charmap.h"

#include "host/basic_text.h"
#include "host/codepage437.h"

namespace zdkobj {

namespace {

// Bytes that do something besides showing a glyph somewhere the book goes.
bool ActsAsControl(unsigned char b) {
  // Cp437FormOf applies this test to the host's mapping alone. Forms from the tables below bypass
  // it, so a table entry must not contain one of these bytes itself.
  switch (b) {
    case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x10: case 0x11: case 0x16: case 0x1A: case 0x1B:
    case 0xF2: case 0xF3:  // the keyword marks
      return true;
    default:
      return false;
  }
}

// The form is already in code page 437, not UTF-8, and may be several bytes. An empty form drops
// the character, which differs from having no entry at all.
struct Form {
  char32_t from;
  const char* to;
};

// Sorted by code point.
constexpr Form kForms[] = {
    {0x00A9, "(c)"},   {0x00AE, "(R)"},   {0x00D7, "x"},     {0x2002, " "},     {0x2003, " "},
    {0x2004, " "},     {0x2005, " "},     {0x2006, " "},     {0x2007, " "},     {0x2008, " "},
    {0x2009, " "},     {0x200A, " "},     {0x200B, ""},      {0x200C, ""},      {0x200D, ""},
    {0x200E, ""},      {0x200F, ""},      {0x2010, "-"},     {0x2011, "-"},     {0x2012, "-"},
    {0x2013, "-"},     {0x2014, "--"},    {0x2015, "--"},    {0x2016, "\xBA"},  {0x2018, "'"},
    {0x2019, "'"},     {0x201A, "'"},     {0x201B, "'"},     {0x201C, "\""},    {0x201D, "\""},
    {0x201E, "\""},    {0x201F, "\""},    {0x2020, "+"},     {0x2021, "+"},     {0x2022, "\xF9"},
    {0x2023, "\xF9"},  {0x2024, "."},     {0x2025, ".."},    {0x2026, "..."},   {0x2027, "\xFA"},
    {0x202F, " "},     {0x2030, "%."},    {0x2032, "'"},     {0x2033, "\""},    {0x2039, "<"},
    {0x203A, ">"},     {0x2043, "-"},     {0x2044, "/"},     {0x205F, " "},     {0x2060, ""},
    {0x20AC, "EUR"},   {0x2116, "No."},   {0x2122, "TM"},    {0x2190, "<-"},    {0x2192, "->"},
    {0x21D0, "<="},    {0x21D2, "=>"},    {0x21D4, "<=>"},   {0x2212, "-"},     {0x2215, "/"},
    {0x2217, "*"},     {0x2260, "/="},    {0x2264, "<="},    {0x2265, ">="},    {0x22C5, "\xFA"},
    {0x25AA, "\xFE"},  {0x25AC, "-"},     {0x25B6, ">"},     {0x25BA, ">"},     {0x25C0, "<"},
    {0x25C4, "<"},     {0x25CB, "o"},     {0x25D8, "\xDB"},  {0x25D9, "o"},     {0x25E6, "\xF9"},
    {0x2605, "*"},     {0x2606, "*"},     {0x266A, "\x0E"},  {0x2705, "\xFB"},  {0x2713, "\xFB"},
    {0x2714, "\xFB"},  {0x2715, "x"},     {0x2716, "x"},     {0x2717, "x"},     {0x2718, "x"},
    {0xFE0E, ""},      {0xFE0F, ""},      {0xFEFF, ""},
};

// The lookup below halves the table: one entry out of order hides others.
constexpr bool Sorted() {
  // Equal neighbours fail too: the search would find just the first of two entries for one code
  // point.
  for (size_t i = 1; i < std::size(kForms); ++i)
    if (kForms[i - 1].from >= kForms[i].from) return false;
  return true;
}
static_assert(Sorted(), "kForms must be sorted by code point");

// Finds the first entry not below cp, then checks that it is cp. U+2017 lands on the entry for
// U+2018 and gives null; a code point above the last entry leaves lo at the table's size, hence
// the bounds test before the read.
const char* TableForm(char32_t cp) {
  size_t lo = 0, hi = std::size(kForms);
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (kForms[mid].from < cp)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < std::size(kForms) && kForms[lo].from == cp ? kForms[lo].to : nullptr;
}

// Box drawing lines code page 437 lacks (heavy, dashed, rounded, half
// lines): the single line with the same arms.
const char* BoxForm(char32_t cp) {
  if (cp < 0x2500 || cp > 0x257F) return nullptr;
  if (cp >= 0x2550 && cp <= 0x256C) return nullptr;  // double lines: code page 437 has them
  static const struct {
    char32_t first, last;
    const char* to;
  } ranges[] = {
      {0x2500, 0x2501, "\xC4"}, {0x2502, 0x2503, "\xB3"}, {0x2504, 0x2505, "\xC4"}, {0x2506, 0x2507, "\xB3"},
      {0x2508, 0x2509, "\xC4"}, {0x250A, 0x250B, "\xB3"}, {0x250C, 0x250F, "\xDA"}, {0x2510, 0x2513, "\xBF"},
      {0x2514, 0x2517, "\xC0"}, {0x2518, 0x251B, "\xD9"}, {0x251C, 0x2523, "\xC3"}, {0x2524, 0x252B, "\xB4"},
      {0x252C, 0x2533, "\xC2"}, {0x2534, 0x253B, "\xC1"}, {0x253C, 0x254B, "\xC5"}, {0x254C, 0x254D, "\xC4"},
      {0x254E, 0x254F, "\xB3"}, {0x256D, 0x256D, "\xDA"}, {0x256E, 0x256E, "\xBF"}, {0x256F, 0x256F, "\xD9"},
      {0x2570, 0x2570, "\xC0"}, {0x2571, 0x2571, "/"},    {0x2572, 0x2572, "\\"},   {0x2573, 0x2573, "X"},
      {0x2574, 0x2574, "\xC4"}, {0x2575, 0x2575, "\xB3"}, {0x2576, 0x2576, "\xC4"}, {0x2577, 0x2577, "\xB3"},
      {0x2578, 0x2578, "\xC4"}, {0x2579, 0x2579, "\xB3"}, {0x257A, 0x257A, "\xC4"}, {0x257B, 0x257B, "\xB3"},
      {0x257C, 0x257C, "\xC4"}, {0x257D, 0x257D, "\xB3"}, {0x257E, 0x257E, "\xC4"}, {0x257F, 0x257F, "\xB3"},
  };
  // The ranges do not overlap, so their order is free. U+250F, a heavy corner, falls in 0x250C to
  // 0x250F and becomes 0xDA.
  for (const auto& r : ranges)
    if (cp >= r.first && cp <= r.last) return r.to;
  return nullptr;
}

// Block elements code page 437 lacks: the nearest of its halves and shades.
const char* BlockForm(char32_t cp) {
  if (cp >= 0x2581 && cp <= 0x2587) return "\xDC";
  if (cp >= 0x2589 && cp <= 0x258F) return "\xDD";
  if (cp == 0x2594) return "\xDF";
  if (cp == 0x2595) return "\xDE";
  if (cp == 0x2596 || cp == 0x2597) return "\xDC";
  if (cp == 0x2598 || cp == 0x259D) return "\xDF";
  if (cp == 0x259A || cp == 0x259E) return "\xB1";
  // This range also spans U+259A, U+259D and U+259E, so the tests above must come first. What
  // remains are the three-quarter blocks, shown as full ones.
  if (cp >= 0x2599 && cp <= 0x259F) return "\xDB";
  return nullptr;
}

// A letter and a combining accent written apart ("o" and U+0308): the
// letter with the accent as one character, or 0.
char32_t Composed(char letter, char32_t mark) {
  static const struct {
    char32_t mark;
    const char* letters;   // the letters that take it
    const char32_t* forms;  // their composed forms, in the same order
  } kMarks[] = {
      {0x0300, "AEIOUaeiou", U"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
      {0x0301, "AEIOUaeiouy", U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
      {0x0302, "AEIOUaeiou", U"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
      {0x0303, "ANOano", U"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
      {0x0308, "AEIOUaeiouy", U"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
      {0x030A, "Aa", U"\u00C5\u00E5"},
      {0x0327, "Cc", U"\u00C7\u00E7"},
  };
  // Letters and forms are parallel: a letter added to one string needs its composed form at the
  // same index in the other. The result may still lack a code page 437 byte, as U+00C0 does, so
  // the caller must check.
  for (const auto& m : kMarks) {
    if (m.mark != mark) continue;
    for (size_t i = 0; m.letters[i]; ++i)
      if (m.letters[i] == letter) return m.forms[i];
  }
  return 0;
}

}  // namespace

bool Cp437FormOf(char32_t cp, std::string& out) {
  out.clear();
  // Must precede the control character test, which would refuse the tab.
  if (cp == '\t') {
    out = " ";
    return true;
  }
  if (cp < 0x20 || cp == 0x7F) return false;
  if (cp < 0x7F) {
    out = static_cast<char>(cp);
    return true;
  }
  // Emoji skin tones change the emoji before them, which shows as "?".
  if (cp >= 0x1F3FB && cp <= 0x1F3FF) return true;
  if (const char* f = TableForm(cp)) {
    out = f;
    return true;
  }
  if (const char* f = BoxForm(cp)) {
    out = f;
    return true;
  }
  if (const char* f = BlockForm(cp)) {
    out = f;
    return true;
  }
  if (auto b = host::UnicodeToCp437(cp); b && !ActsAsControl(*b)) {
    out = static_cast<char>(*b);
    return true;
  }
  return false;
}

// The caller must ensure i < s.size(). On failure cp may hold a partial value and must not be
// used.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
    cp = c & 0x1F;
    extra = 1;
  } else if ((c & 0xF0) == 0xE0) {
    cp = c & 0x0F;
    extra = 2;
  } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
    cp = c & 0x07;
    extra = 3;
  } else {
    ++i;
    return false;
  }
  // The last continuation byte would stand at i + extra, so that index must lie inside the text.
  // 0xE2 0x82 at the very end needs index i + 2 and fails.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return false;
  }
  // Each continuation byte adds six bits: 0xE2 0x82 0xAC goes from 0x02 to 0x82 to 0x20AC.
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((n & 0xC0) != 0x80) {
      // Skipping just the lead byte lets the byte that broke the sequence be read afresh, as it
      // may begin a valid character.
      ++i;
      return false;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are malformed.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // The length picks the least value allowed: 0xE0 0x80 0xAF decodes to 0x2F, below 0x800, and is
  // refused.
  if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return false;
  }
  i += static_cast<size_t>(extra) + 1;
  return true;
}

std::string MapToCp437(std::string_view utf8, std::vector<UnmappedRun>* unmapped) {
  std::string out, form;
  // A first estimate, not a bound: U+00A9 takes two bytes in UTF-8 but three as "(c)".
  out.reserve(utf8.size());
  bool inRun = false;
  size_t i = 0;
  while (i < utf8.size()) {
    const size_t start = i;
    if (static_cast<unsigned char>(utf8[i]) < 0x80 && utf8[i] >= 0x20 && utf8[i] != 0x7F) {
      out += utf8[i++];
      inRun = false;
      continue;
    }
    char32_t cp = 0;
    bool ok = NextCodePoint(utf8, i, cp);
    // The source byte before the accent must be ASCII, so that the last output byte stands for
    // that one character. "o" and U+0308 become the single byte for U+00F6; a second accent after
    // them finds a non-ASCII byte before it and is looked up alone.
    if (ok && cp >= 0x0300 && cp <= 0x036F && !out.empty() && start > 0 &&
        static_cast<unsigned char>(utf8[start - 1]) < 0x80) {
      // The letter just written takes its accent, where code page 437 has both.
      if (char32_t both = Composed(out.back(), cp); both && Cp437FormOf(both, form) && form.size() == 1) {
        out.back() = form[0];
        inRun = false;
        continue;
      }
    }
    ok = ok && Cp437FormOf(cp, form);
    if (ok) {
      out += form;
      // A vanished character (a joiner, a skin tone) does not end a run.
      if (!form.empty()) inRun = false;
      continue;
    }
    out += '?';
    if (!unmapped) continue;
    if (!inRun) {
      unmapped->push_back({start, 0, {}});
      inRun = true;
    }
    ++unmapped->back().count;
    // A malformed byte is kept as it stands, so the text may not be valid UTF-8. Characters that
    // vanish inside a run are left out of it, so it need not be one unbroken slice of the source.
    unmapped->back().text.append(utf8.substr(start, i - start));
  }
  return out;
}

// Trimming after the mapping also removes wide spaces such as U+2003, which are plain blanks by
// then.
std::string Cp437Trimmed(std::string_view utf8) { return host::Trim(MapToCp437(utf8, nullptr)); }

}  // namespace zdkobj
