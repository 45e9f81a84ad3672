// The front matter block some Markdown files begin with: a line "---", lines
// "key: value", and a line "---" (or "...").  The book takes its title from
// "title:" and its About lines from "about:" (one value, or a list of
// "- line" items below it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zdkobj {

struct FrontMatter {
  int lines = 0;  // lines the block takes, from the first; 0: none
  std::string title;               // UTF-8
  std::vector<std::string> about;  // UTF-8
};

FrontMatter ReadFrontMatter(const std::vector<std::string_view>& lines);

}  // namespace zdkobj
