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

// A heading of a converted file: its text and the identifiers that lead to
// it (its own, and those of the sections and anchors before it).
struct PandocHeading {
  std::string text;
  std::vector<std::string> ids;
};

struct ConvertedFile {
  std::string path;  // the source's absolute path, as links from other sources name it
  std::vector<PandocHeading> headings;  // in order
  std::string* markdown = nullptr;  // rewritten in place
};

void RewriteHeadingLinks(std::vector<ConvertedFile>& files);

}  // namespace zdkman
