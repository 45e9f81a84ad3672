// HTML written inside Markdown, read by libxml2's HTML parser into a small
// tree of its own: the converter walks it to map the tags the book can
// show (tables, lists, line breaks, links, ids, ...) and keeps the text of
// the others.  Inside the converter only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zdkobj {

struct HtmlNode {
  std::string name;  // the element's name in small letters; "" for text
  std::string text;  // a text node's text, UTF-8, entities decoded
  std::vector<std::pair<std::string, std::string>> attributes;  // names in small letters
  std::vector<HtmlNode> children;
  int line = 1;  // from 1, within the fragment

  const std::string* Attribute(std::string_view attributeName) const;
};

// The elements and text of a fragment; elements nested deeper than
// maxDepth give their text to the element above them.
HtmlNode ParseHtmlFragment(std::string_view html, int maxDepth);

// One tag as Markdown's inline HTML gives it ("<sup>", "</a>", "<br/>",
// "<a href=x>").
struct HtmlTag {
  std::string name;  // small letters; "" when the literal is no tag
  bool closing = false;
  std::vector<std::pair<std::string, std::string>> attributes;
  const std::string* Attribute(std::string_view attributeName) const;
};
HtmlTag ReadHtmlTag(std::string_view literal);

// The anchors a fragment defines: every id, and the name of an <a>.
std::vector<std::string> HtmlAnchors(std::string_view html);

}  // namespace zdkobj
