// The anchors GitHub gives Markdown headings, by which [text](#anchor) and
// [text](file.md#anchor) reach them: the heading's text in small letters,
// punctuation and symbols left out, each blank a "-"; a repeated anchor in
// one file gets "-1", "-2", ... after it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zdkobj {

std::string GithubAnchor(std::string_view utf8Text);

// Anchors of one file, numbered as GitHub numbers repeats.
class AnchorSet {
 public:
  std::string Add(std::string_view utf8Text);

 private:
  std::map<std::string, int> seen_;
};

// %XX escapes of a link's address decoded (a URL writes "#%E6%97%A5" for
// a heading in Japanese).
std::string PercentDecoded(std::string_view text);

}  // namespace zdkobj
