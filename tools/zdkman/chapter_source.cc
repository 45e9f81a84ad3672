/*
 * Turns a laid-out page into a chapter of kit source. The head comes first: title, target name,
 * keywords. Then each body line is written by the kind its first byte gives, with markup escaped
 * and marked references looked up through targetOf. All of this happens in code page 437, one byte
 * to a character, and only the finished text becomes UTF-8.
 */
#include "tools/zdkman/chapter_source.h"

#include "host/codepage437.h"
#include "tools/zdkman/man_layout.h"

namespace zdkman {

namespace {

constexpr char kMarkStart = 0x11;
constexpr char kMarkEnd = 0x10;
constexpr size_t kMaxDirective = 98;  // an object line

// Markup of the kit's format written as text.
void Escape(std::string_view text, std::string& out) {
  for (char c : text) {
    if (c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == '\\') out += '\\';
    out += c;
  }
}

void TextLine(std::string_view text, const ReferenceTarget& targetOf, std::string& out) {
  if (!text.empty() && (text[0] == '#' || text[0] == '\x18' || text[0] == '=')) out += ' ';
  size_t from = 0;
  while (from < text.size()) {
    size_t mark = text.find(kMarkStart, from);
    if (mark == std::string_view::npos) {
      Escape(text.substr(from), out);
      break;
    }
    Escape(text.substr(from, mark - from), out);
    // A mark without its end runs to the end of the line, and from then passes the text's size,
    // which ends the loop.
    size_t close = text.find(kMarkEnd, mark);
    if (close == std::string_view::npos) close = text.size();
    std::string_view visible = text.substr(mark + 1, close - mark - 1);
    // The lookup takes the reference as it stands in the page; escapes are added only on writing.
    if (std::string target = targetOf(visible); !target.empty()) {
      out += "[[" + target + "|";
      Escape(visible, out);
      out += "]]";
    } else {
      Escape(visible, out);
    }
    from = close + 1;
  }
  // Kept as laid out: a lone "\" at the end.
  out += "\\\n";
}

}  // namespace

std::string ChapterSource(const ChapterParts& parts, const ReferenceTarget& targetOf) {
  std::string out = "= ";
  Escape(parts.title, out);
  if (!parts.targetName.empty()) out += " {#" + parts.targetName + "}";
  out += '\n';
  // Cut while a character is still one byte, so the cut cannot split one.
  for (const std::string& k : parts.keywords) out += ("#KEYWORD " + k).substr(0, kMaxDirective) + '\n';
  const std::string& body = *parts.body;
  size_t at = 0;
  while (at < body.size()) {
    size_t end = body.find('\n', at);
    if (end == std::string::npos) end = body.size();
    // Every body line needs its kind byte, even a blank one.
    const char kind = body[at];
    std::string_view text = std::string_view(body).substr(at + 1, end - at - 1);
    at = end + 1;
    if (kind == kBlankLine) {
      out += '\n';
    } else if (kind == kSectionLine || kind == kSubsectionLine) {
      out += kind == kSectionLine ? "== " : "=== ";
      Escape(text, out);
      out += '\n';
    } else {
      TextLine(text, targetOf, out);
    }
  }
  // UTF-8 line by line: the line ends are no characters of code page 437.
  std::string utf8;
  utf8.reserve(out.size() + out.size() / 8);
  size_t from = 0;
  while (from < out.size()) {
    size_t end = out.find('\n', from);
    if (end == std::string::npos) end = out.size();
    utf8 += host::Cp437ToUtf8(std::string_view(out).substr(from, end - from));
    utf8 += '\n';
    from = end + 1;
  }
  return utf8;
}

}  // namespace zdkman
