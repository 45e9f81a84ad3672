/*
 * Book markup is handled here in two steps, one source line at a time. DecodeSourceLine turns a
 * UTF-8 line into code page 437 bytes plus, where needed, a source column for each byte;
 * ParseMarkup then walks a range of those bytes and appends cells, in which links and keywords are
 * enclosed in mark bytes. Both report problems by adding to the caller's list of diagnostics,
 * placed by line and column. The remaining functions answer questions about names, forbidden
 * bytes, trailing targets and include lines, and keep no state.
 */
#include "tools/zdkobj/markup_parser.h"

#include <array>
#include <cstdio>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/byte_words.h"
#include "host/codepage437.h"

namespace zdkobj {

namespace {

using bookformat::kKeywordEnd;
using bookformat::kKeywordStart;
using bookformat::kLinkEnd;
using bookformat::kLinkStart;
using bookformat::kLinkTextStart;

std::string GlyphOf(unsigned char byte) {
  std::string s;
  host::AppendUtf8(s, host::Cp437ToUnicode(byte));
  return s;
}

std::string HexByte(unsigned char byte) {
  char buf[8];
  (void)std::snprintf(buf, sizeof buf, "0x%02X", byte);
  return buf;
}

// Binary 10xxxxxx continues a UTF-8 character, so counting the bytes that fail this test counts
// characters.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// A backslash before any other character is no escape: ParseMarkup then keeps the backslash itself
// as text.
bool IsEscapable(char c) {
  return c == '\\' || c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == '=';
}

// The ranges are spelled out in ASCII, so accented letters of code page 437 are refused whatever
// the locale.
bool IsValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-' || c == ':' || c == '/';
    if (!ok) return false;
  }
  return true;
}

// The split is at the first #. "guide#" passes with nothing after it, "#top" fails for its empty
// front part, and "a#b#c" fails because # is no name character.
bool IsValidLinkName(std::string_view name) {
  size_t hash = name.find('#');
  if (hash == std::string_view::npos) return IsValidName(name);
  std::string_view after = name.substr(hash + 1);
  return IsValidName(name.substr(0, hash)) && (after.empty() || IsValidName(after));
}

namespace {

// Bytes that can never stand in a book line, or not in text: tested first,
// so that the message is made only for a byte that is refused.
constexpr bool IsRefusedAnywhere(unsigned char byte) {
  return byte == 0x00 || byte == 0x0A || byte == 0x0D || byte == 0x1A;
}
constexpr bool IsMarkByte(unsigned char byte) {
  return byte == static_cast<unsigned char>(kLinkStart) || byte == static_cast<unsigned char>(kLinkEnd) ||
         byte == static_cast<unsigned char>(kLinkTextStart) ||
         byte == static_cast<unsigned char>(kKeywordStart) || byte == static_cast<unsigned char>(kKeywordEnd);
}

// Bytes of text that are plain (no markup, no mark, not refused).
constexpr bool IsPlainByte(unsigned char c) {
  return c != '\\' && c != '[' && c != ']' && c != '{' && c != '}' && !IsRefusedAnywhere(c) && !IsMarkByte(c);
}
// Worked out at compile time, so that testing a byte is one lookup. The index must be an unsigned
// char, since a plain char above 0x7F may be negative.
constexpr auto kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = IsPlainByte(static_cast<unsigned char>(c));
  return t;
}();
// Printable ASCII is plain but for the five markup bytes [ \\ ] { }, which
// are 0x5B to 0x5D once 0x20 is taken away (as is | 0x7C, taken for one of
// them and so only looked at byte by byte): eight printable bytes none of
// which is in that range so taken are plain as a whole.
constexpr bool PlainUnlessMarkupLike() {
  for (int c = 0x20; c < 0x7F; ++c) {
    const int folded = c & ~0x20;
    if ((folded < 0x5B || folded > 0x5D) && !IsPlainByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
// PlainRunEnd relies on this to step over eight bytes unseen. If a mark constant were ever moved
// to, say, a letter, the build would stop here instead of marks slipping through as text.
static_assert(PlainUnlessMarkupLike());

// The end of the run of plain bytes of b that begins at i, before end.
size_t PlainRunEnd(const std::string& b, size_t i, size_t end) {
  // The bound keeps the eight-byte read inside the range. A break only hands over to the byte loop
  // below, which finds the exact end or carries on past plain bytes such as | or those above 0x7F.
  while (i + 8 <= end) {
    const uint64_t w = host::EightBytes(b.data() + i);
    // Clearing 0x20 in each byte makes { (0x7B) equal to [ (0x5B), and likewise } to ], so three
    // searches cover both kinds of bracket and the backslash.
    const uint64_t folded = w & ~(host::kEachByte * 0x20);
    if (!host::AllPrintableAscii(w) || host::HasByte(folded, 0x5B) || host::HasByte(folded, 0x5C) || host::HasByte(folded, 0x5D)) break;
    i += 8;
  }
  while (i < end && kPlain[static_cast<unsigned char>(b[i])]) ++i;
  return i;
}

}  // namespace

bool IsForbiddenByte(unsigned char byte, bool inText) {
  return IsRefusedAnywhere(byte) || (inText && IsMarkByte(byte));
}

std::optional<std::string> ForbiddenByte(unsigned char byte, bool inText) {
  if (!IsForbiddenByte(byte, inText)) return std::nullopt;
  std::string what = GlyphOf(byte) + " (" + HexByte(byte) + ")";
  // Only refused bytes get this far, which is why the default can stand for the keyword end mark.
  // A newly refused byte needs a case of its own or it gets that message.
  switch (byte) {
    case 0x00:
      return what + " is a zero byte, which the book files read as padding";
    case 0x0A:
    case 0x0D:
      return what + " would break the line in the book's text files";
    case 0x1A:
      return what + " would end the book's text files there (the DOS end-of-file mark)";
    case static_cast<unsigned char>(kLinkStart):
      return what + " is the link start mark; write links as [[name|text]]";
    case static_cast<unsigned char>(kLinkEnd):
      return what + " is the link end mark; write links as [[name|text]]";
    case static_cast<unsigned char>(kLinkTextStart):
      return what + " separates a link's target from its text in the book files";
    case static_cast<unsigned char>(kKeywordStart):
      return what + " is the keyword start mark; write keywords as {{text}}";
    default:
      return what + " is the keyword end mark; write keywords as {{text}}";
  }
}

// On success out.columns is either empty, meaning byte i is at column i + 1, or holds one entry
// for each byte. On failure one diagnostic is added, the result is false and out.columns is empty.
bool DecodeSourceLine(std::string_view utf8, int lineNumber, DecodedLine& out,
                      std::vector<Diagnostic>& diagnostics, bool listPlainColumns) {
  out.bytes.clear();
  out.columns.clear();
  // Most lines are ASCII without tabs: byte i is column i + 1.
  if (host::AllAscii(utf8) && utf8.find('\t') == std::string_view::npos) {
    out.bytes.assign(utf8);
    if (listPlainColumns) {
      out.columns.resize(utf8.size());
      for (size_t i = 0; i < utf8.size(); ++i) out.columns[i] = static_cast<int>(i) + 1;
    }
    return true;
  }
  // Expand tabs first, counting characters, and remember each character's
  // column in the line as written.
  std::string expanded;
  std::vector<int> columns;
  // column counts characters as written, shown counts positions after tabs are expanded. For
  // "a\tb" the a is column 1, the tab gives seven spaces all of column 2, and b is column 3 at the
  // ninth position.
  int column = 0, shown = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Copied without an entry in columns, which must stay at one per character to match the single
    // bytes after conversion.
    if (IsContinuationByte(c)) {
      expanded += static_cast<char>(c);
      continue;
    }
    ++column;
    if (c == '\t') {
      // The test comes last so that a tab standing exactly on a tab stop still gives eight spaces,
      // not none.
      do {
        expanded += ' ';
        columns.push_back(column);
        ++shown;
      } while (shown % 8 != 0);
      continue;
    }
    expanded += static_cast<char>(c);
    columns.push_back(column);
    ++shown;
  }
  size_t bad = 0;
  if (!host::Utf8ToCp437(expanded, out.bytes, &bad)) {
    // The character index of the bad byte gives its source column.
    size_t index = 0;
    for (size_t i = 0; i < bad; ++i)
      if (!IsContinuationByte(static_cast<unsigned char>(expanded[i]))) ++index;
    size_t endOfChar = bad + 1;
    while (endOfChar < expanded.size() &&
           IsContinuationByte(static_cast<unsigned char>(expanded[endOfChar])))
      ++endOfChar;
    std::string ch = expanded.substr(bad, endOfChar - bad);
    // A stray continuation byte has no entry of its own; at the end of the line index is then past
    // the list, and the column after the last character is used.
    int col = index < columns.size() ? columns[index] : column + 1;
    bool malformed = (static_cast<unsigned char>(expanded[bad]) & 0xC0) == 0x80 ||
                     static_cast<unsigned char>(expanded[bad]) >= 0xF8 ||
                     ch.size() == 1;
    diagnostics.push_back(
        {lineNumber, col,
         malformed ? std::string("the line is not valid UTF-8 here")
                   : "the character " + ch + " has no code page 437 byte"});
    return false;
  }
  out.columns = std::move(columns);
  return true;
}

// Starts from an empty line of cells, where the overload below appends to what out already holds.
CellLine ParseMarkup(const DecodedLine& line, size_t begin, size_t end, int lineNumber,
                     const LinkResolver& resolver, std::vector<Diagnostic>& diagnostics) {
  CellLine out;
  ParseMarkup(line, begin, end, lineNumber, resolver, diagnostics, out);
  return out;
}

// Reads bytes begin up to but not including end. Errors of nesting or a missing close end the
// parse and leave the cells made so far in out; others, such as an unknown link name, are reported
// and the parse goes on, so one pass can report several.
void ParseMarkup(const DecodedLine& line, size_t begin, size_t end, int lineNumber,
                 const LinkResolver& resolver, std::vector<Diagnostic>& diagnostics, CellLine& out) {
  const std::string& b = line.bytes;
  enum class Unit { kLink, kKeyword };
  struct Open {
    Unit unit;
    int column;
    size_t contentStart;  // index in out after the start mark
  };
  // A link and a keyword at most, one inside the other.
  Open open[2];
  // The inUnit tests before each push keep this at 2 or less; without them a nested unit would
  // write past open.
  int depth = 0;
  auto inUnit = [&](Unit u) {
    for (int k = 0; k < depth; ++k)
      if (open[k].unit == u) return true;
    return false;
  };
  // unit is passed as true for mark cells because a start mark is emitted before its unit is
  // pushed, and a keyword's end mark after it is popped, when depth may be 0.
  auto emit = [&](char byte, int column, int16_t linkId = 0, bool unit = false) {
    out.push_back(Cell{byte, unit || depth > 0, linkId, lineNumber, column});
  };
  auto error = [&](int column, std::string message) {
    diagnostics.push_back({lineNumber, column, std::move(message)});
  };
  auto pair = [&](size_t i, char c) { return i + 1 < end && b[i] == c && b[i + 1] == c; };

  auto plainByte = [](char c) { return kPlain[static_cast<unsigned char>(c)]; };
  size_t i = begin;
  while (i < end) {
    if (plainByte(b[i])) {
      // Most of a line is plain text: its cells are made in one go.
      size_t j = PlainRunEnd(b, i + 1, end);
      const bool unit = depth > 0;
      const size_t at = out.size();
      out.resize(at + (j - i));
      // Taken after the resize, which may move the cells.
      Cell* cell = out.data() + at;
      const char* bytes = b.data();
      if (line.columns.empty()) {
        for (size_t k = i; k < j; ++k) *cell++ = Cell{bytes[k], unit, 0, lineNumber, static_cast<int>(k) + 1};
      } else {
        const int* columns = line.columns.data();
        for (size_t k = i; k < j; ++k) *cell++ = Cell{bytes[k], unit, 0, lineNumber, columns[k]};
      }
      i = j;
      continue;
    }
    int col = line.Column(i);
    char c = b[i];
    // Tested before the pairs, so that \[[a gives a literal [ and then a lone [, not the start of
    // a link.
    if (c == '\\' && i + 1 < end && IsEscapable(b[i + 1])) {
      emit(b[i + 1], col);
      i += 2;
      continue;
    }
    if (pair(i, '[')) {
      if (inUnit(Unit::kLink)) {
        error(col, "a link cannot hold another link");
        return;
      }
      size_t j = i + 2;
      while (j < end && b[j] != '|' && !pair(j, ']')) ++j;
      if (j >= end) {
        error(col, "the link is not closed with ]]");
        return;
      }
      // In [[intro|Start]] at i = 0 the search stops at j = 7, so the name is the 5 bytes from 2.
      // Parsing resumes at 8, and the main loop handles the link's text like any other, keywords
      // included.
      std::string name = host::Trim(std::string_view(b).substr(i + 2, j - i - 2));
      std::optional<LinkTarget> target;
      if (name.empty()) {
        error(col, "the link has no name");
      } else if (!IsValidLinkName(name)) {
        error(col, "the link name \"" + host::Cp437ToUtf8(name) +
                       "\" may hold only letters, digits and . _ - : / (and one # after a file name)");
      } else {
        LinkResolution found = resolver(name);
        target = std::move(found.target);
        if (!target) error(col, found.problem);
      }
      // A link that did not resolve still gets its marks, with id 0, so that the rest of the line
      // is parsed and checked.
      emit(kLinkStart, col, target ? target->id : int16_t{0}, true);
      if (b[j] == ']') {
        std::string text = target ? target->text : name;
        if (text.empty()) error(col, "the link's target has no text to show; write [[name|text]]");
        open[depth++] = {Unit::kLink, col, out.size()};
        // This text is not in the source, so its cells all take the column of the link's start. It
        // is emitted as it stands, without a search for markup.
        for (char t : text) emit(t, col);
        --depth;
        emit(kLinkEnd, col, 0, true);
        i = j + 2;
      } else {
        open[depth++] = {Unit::kLink, col, out.size()};
        i = j + 1;
      }
      continue;
    }
    // Outside a link ]] is ordinary text and falls through to the end of the loop, one byte at a
    // time.
    if (pair(i, ']') && inUnit(Unit::kLink)) {
      if (open[depth - 1].unit != Unit::kLink) {
        error(open[depth - 1].column, "the keyword must close before the link around it");
        return;
      }
      // No cell was added since the start mark. Comparing positions in out works even if out held
      // cells before the call.
      if (out.size() == open[depth - 1].contentStart) error(open[depth - 1].column, "the link has no text");
      emit(kLinkEnd, col, 0, true);
      --depth;
      i += 2;
      continue;
    }
    if (pair(i, '{')) {
      if (inUnit(Unit::kKeyword)) {
        error(col, "a keyword cannot hold another keyword");
        return;
      }
      emit(kKeywordStart, col, 0, true);
      open[depth++] = {Unit::kKeyword, col, out.size()};
      i += 2;
      continue;
    }
    if (pair(i, '}') && inUnit(Unit::kKeyword)) {
      if (open[depth - 1].unit != Unit::kKeyword) {
        error(open[depth - 1].column, "the link must close before the keyword around it");
        return;
      }
      if (out.size() == open[depth - 1].contentStart) error(open[depth - 1].column, "the keyword is empty");
      --depth;
      emit(kKeywordEnd, col, 0, true);
      i += 2;
      continue;
    }
    // What arrives here is a refused byte, which is reported and gives no cell, or a lone markup
    // character such as a single [, which is kept as text.
    if (auto why = ForbiddenByte(static_cast<unsigned char>(c), true)) {
      error(col, *why);
      ++i;
      continue;
    }
    emit(c, col);
    ++i;
  }
  // With two units open only the inner one is reported.
  if (depth > 0) {
    const Open& o = open[depth - 1];
    error(o.column, o.unit == Unit::kLink ? "the link is not closed with ]]"
                                          : "the keyword is not closed with }}");
  }
}

// Gives the position of a {#...} that ends the range, trailing blanks aside, or npos. For "Title
// {#top}  " end drops from 14 to 12, the closing brace is at 11 and the result is 6.
size_t FindTrailingTarget(const std::string& bytes, size_t begin, size_t end) {
  while (end > begin && bytes[end - 1] == ' ') --end;
  if (end == begin || bytes[end - 1] != '}') return std::string::npos;
  size_t open = bytes.rfind("{#", end - 1);
  if (open == std::string::npos || open < begin) return std::string::npos;
  // The first } after the opening must be the last character, so "{#a}b}" is no target.
  if (bytes.find('}', open) != end - 1) return std::string::npos;
  // An odd number of backslashes escapes the brace, making it text; an even number is only escaped
  // backslashes, and the target counts.
  size_t slashes = 0;
  for (size_t k = open; k > begin && bytes[k - 1] == '\\'; --k) ++slashes;
  if (slashes % 2 == 1) return std::string::npos;
  return open;
}

std::string PlainText(std::string_view bytes) {
  std::string s;
  for (char c : bytes)
    if (c != kLinkStart && c != kLinkEnd && c != kKeywordStart && c != kKeywordEnd) s += c;
  s = host::Trim(s);
  // Tested after the trim, so a heading mark behind blanks is found too; the second trim removes
  // blanks between it and the text.
  if (!s.empty() && s[0] == bookformat::kHeadingMark) s = host::Trim(s.substr(1));
  return s;
}

bool IsIncludeDirective(std::string_view bytes) { return host::UCase(host::Left(bytes, 8)) == "#INCLUDE"; }

std::string IncludeFileName(std::string_view bytes) {
  // Mid counts from 1, so 9 is the first position after the eight characters of #INCLUDE. The line
  // is taken to be an include directive already.
  std::string rest = host::LTrim(host::Mid(bytes, 9));
  size_t blank = rest.find(' ');
  return blank == std::string::npos ? rest : rest.substr(0, blank);
}

}  // namespace zdkobj
