// Links between the files pandoc converted, by the identifiers pandoc gives
// their headings (an HTML id="...", a reStructuredText ".. _name:", an Org
// CUSTOM_ID) rather than by the anchors the Markdown reading gives them:
// each such link in the Markdown is rewritten to the anchor of the heading
// it names, so other.html#install reaches the heading id="install" stands on.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zdkman {

struct ConvertedFile {
  std::string path;  // the source's absolute path, as links from other sources name it
  // Each heading of the file in order: pandoc's identifier and its text.
  std::vector<std::pair<std::string, std::string>> headings;
  std::string* markdown = nullptr;  // rewritten in place
};

void RewriteHeadingLinks(std::vector<ConvertedFile>& files);

}  // namespace zdkman
