/*
 * Takes the title and the About lines from the block with a plain scan by lines, not a YAML
 * parser. ReadFrontMatter looks for the closing line first, then goes through the lines between,
 * with inAbout carrying an open list from one line to the next.
 */
#include "tools/zdkobj/front_matter.h"

#include "host/basic_text.h"

namespace zdkobj {

namespace {

std::string Unquoted(std::string value) {
  value = host::Trim(value);
  // The size check keeps a lone quote mark from being taken as both ends.
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string_view WithoutBom(std::string_view line) {
  return line.substr(0, 3) == "\xEF\xBB\xBF" ? line.substr(3) : line;
}

}  // namespace

FrontMatter ReadFrontMatter(const std::vector<std::string_view>& lines) {
  FrontMatter fm;
  if (lines.empty() || host::RTrim(WithoutBom(lines[0])) != "---") return fm;
  size_t end = 1;
  while (end < lines.size()) {
    std::string l = host::RTrim(lines[end]);
    if (l == "---" || l == "...") break;
    ++end;
  }
  if (end == lines.size()) return fm;  // no closing line: a rule, not front matter
  fm.lines = static_cast<int>(end) + 1;
  bool inAbout = false;
  for (size_t i = 1; i < end; ++i) {
    std::string line(lines[i]);
    std::string trimmed = host::Trim(line);
    if (inAbout && trimmed.size() >= 2 && trimmed[0] == '-' && trimmed[1] == ' ') {
      fm.about.push_back(Unquoted(trimmed.substr(2)));
      continue;
    }
    // Any line that is not an item ends the list, even a blank one.
    inAbout = false;
    if (line.empty() || line[0] == ' ' || line[0] == '#') continue;
    // The first colon divides, so "title: A: B" gives the title "A: B".
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = host::Trim(line.substr(0, colon));
    std::string value = Unquoted(line.substr(colon + 1));
    if (key == "title") {
      fm.title = value;
    } else if (key == "about") {
      if (value.empty())
        inAbout = true;
      else
        fm.about.push_back(value);
    }
  }
  return fm;
}

}  // namespace zdkobj
