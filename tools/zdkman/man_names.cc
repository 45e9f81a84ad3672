/*
 * Takes manual page names apart in three forms: a page's file name, a name(section) reference at
 * the end of a text, and the .so request of an alias page. ManNameOfFile and ReferenceAtEnd both
 * ask IsSection, so a file and a reference agree on what a section is. Nothing is kept between
 * calls, and a failed match shows in the result alone: no value, 0 or an empty string.
 */
#include "tools/zdkman/man_names.h"

namespace zdkman {

namespace {

bool IsSectionSuffixByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == ':' || c == '+' || c == '-';
}

// A section: a digit 1-9 and a suffix of up to 8 letters, digits or "_"
// that begins with a letter ("1", "1ssl", "3x11"; "2024" is no section).
bool IsSection(std::string_view s) {
  if (s.empty() || s.size() > 9 || s[0] < '1' || s[0] > '9') return false;
  if (s.size() > 1 && !((s[1] >= 'a' && s[1] <= 'z') || (s[1] >= 'A' && s[1] <= 'Z'))) return false;
  for (char c : s.substr(1))
    if (!IsSectionSuffixByte(c)) return false;
  return true;
}

}  // namespace

std::optional<ManName> ManNameOfFile(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "ls.1.gz" loses its ".gz" and splits at the last dot into "ls" and "1"; "archive.tar.gz"
  // leaves "archive.tar", and "tar" is no section.
  if (base.size() > 3 && base.substr(base.size() - 3) == ".gz") base.remove_suffix(3);
  size_t dot = base.find_last_of('.');
  // A dot in front (".1") would leave the name empty.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string_view section = base.substr(dot + 1);
  if (!IsSection(section)) return std::nullopt;
  return ManName{std::string(base.substr(0, dot)), std::string(section)};
}

std::string ReferenceText(const ManName& n) { return n.name + "(" + n.section + ")"; }

size_t ReferenceAtEnd(std::string_view text, ManName* name) {
  // The shortest reference, "a(1)", has four bytes.
  if (text.size() < 4 || text.back() != ')') return 0;
  size_t open = text.find_last_of('(');
  if (open == std::string_view::npos || open == 0) return 0;
  // In "ls(1)" open is 2 and the size 5, so the section is the one byte between the parentheses.
  std::string_view section = text.substr(open + 1, text.size() - open - 2);
  if (!IsSection(section)) return 0;
  size_t begin = open;
  while (begin > 0 && IsNameByte(text[begin - 1])) --begin;
  // A name begins with a letter, a digit or "_": "-ls(1)" is an option's
  // text, "..ls(1)" no name.
  while (begin < open && (text[begin] == '.' || text[begin] == '-' || text[begin] == ':' || text[begin] == '+'))
    ++begin;
  if (begin == open) return 0;
  // name is written only once the whole reference has matched; on a return of 0 it keeps its old
  // value.
  if (name) *name = ManName{std::string(text.substr(begin, open - begin)), std::string(section)};
  return text.size() - begin;
}

std::optional<ManName> ParseReference(std::string_view text) {
  ManName n;
  if (ReferenceAtEnd(text, &n) != text.size()) return std::nullopt;
  return n;
}

std::string SoRequestOf(std::string_view roff) {
  size_t at = 0;
  while (at < roff.size()) {
    size_t end = roff.find('\n', at);
    if (end == std::string_view::npos) end = roff.size();
    std::string_view line = roff.substr(at, end - at);
    // For a last line without a newline this steps past the end, which stops the loop.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    line.remove_prefix(i);
    if (line.empty() || line == "." || line == "'") continue;
    if (line.substr(0, 3) == ".\\\"" || line.substr(0, 3) == "'\\\"" || line.substr(0, 2) == "\\\"" ||
        line.substr(0, 3) == ".\\#")
      continue;
    // The first line that is neither blank nor a comment decides: any other request or text means
    // the page has content of its own. The test also refuses ".sox", where no blank follows the
    // request.
    if (line.substr(0, 3) != ".so" || line.size() < 5 || (line[3] != ' ' && line[3] != '\t')) return {};
    std::string_view file = line.substr(4);
    while (!file.empty() && (file.front() == ' ' || file.front() == '\t')) file.remove_prefix(1);
    while (!file.empty() && (file.back() == ' ' || file.back() == '\t')) file.remove_suffix(1);
    return std::string(file);
  }
  return {};
}

}  // namespace zdkman
