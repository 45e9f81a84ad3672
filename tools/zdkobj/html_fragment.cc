/*
 * Reads HTML fragments through libxml2's HTML parser, as a tree of nodes, as a single tag or as a
 * list of anchor names. Parse makes the document for each of them, and the results are copied into
 * strings before DocFree releases it, so nothing returned points into libxml2's memory. Element
 * and attribute names are put in small letters on the way out, which is why they can be compared
 * exactly.
 */
#include "tools/zdkobj/html_fragment.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>

#include "host/basic_text.h"

namespace zdkobj {

namespace {

// The first attribute of that name wins. The pointer leads into the given vector and holds only
// while that is unchanged; null means absent, unlike an empty value.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& attributes, std::string_view name) {
  for (const auto& a : attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// The parser quiet (a fragment is seldom a whole valid page), never on
// the network, without an <html><body> made up around the fragment.
std::unique_ptr<xmlDoc, DocFree> Parse(std::string_view html) {
  // htmlReadMemory takes its length as an int, so a longer text would be cut by the cast. Callers
  // treat null as a fragment without content.
  if (html.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  const int options = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED;
  return std::unique_ptr<xmlDoc, DocFree>(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", options));
}

std::vector<std::pair<std::string, std::string>> AttributesOf(xmlNode* n) {
  std::vector<std::pair<std::string, std::string>> out;
  for (xmlAttr* a = n->properties; a; a = a->next) {
    // The string is a copy that must be given back with xmlFree; an attribute without a value may
    // yield null, stored as "".
    xmlChar* value = xmlNodeListGetString(n->doc, a->children, 1);
    out.emplace_back(host::LCase(reinterpret_cast<const char*>(a->name)), value ? reinterpret_cast<const char*>(value) : "");
    if (value) xmlFree(value);
  }
  return out;
}

// Iterative in libxml2's depth, recursive only to maxDepth.
void Convert(xmlNode* first, HtmlNode& into, int depth, int maxDepth) {  // NOLINT(misc-no-recursion): to maxDepth only
  for (xmlNode* n = first; n; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      HtmlNode t;
      t.text = n->content ? reinterpret_cast<const char*>(n->content) : "";
      t.line = static_cast<int>(xmlGetLineNo(n));
      into.children.push_back(std::move(t));
      continue;
    }
    // Comments, doctypes and the like are dropped.
    if (n->type != XML_ELEMENT_NODE) continue;
    // With maxDepth 2, in <a><b><i>x</i></b></a> the elements a (depth 0) and b (depth 1) stay
    // nodes, while i (depth 2) becomes a text node "x".
    if (depth >= maxDepth) {
      // Too deep to keep apart: the text alone.
      xmlChar* text = xmlNodeGetContent(n);
      HtmlNode t;
      t.text = text ? reinterpret_cast<const char*>(text) : "";
      if (text) xmlFree(text);
      into.children.push_back(std::move(t));
      continue;
    }
    HtmlNode e;
    e.name = host::LCase(reinterpret_cast<const char*>(n->name));
    e.attributes = AttributesOf(n);
    e.line = static_cast<int>(xmlGetLineNo(n));
    Convert(n->children, e, depth + 1, maxDepth);
    into.children.push_back(std::move(e));
  }
}

void CollectAnchors(xmlNode* first, std::vector<std::string>& out) {
  // Walked without recursion: a fragment may nest deep.
  xmlNode* n = first;
  while (n) {
    if (n->type == XML_ELEMENT_NODE) {
      // An id counts on any element, a name only on <a>. Values come in document order, repeats
      // included.
      for (const auto& [name, value] : AttributesOf(n))
        if (!value.empty() && (name == "id" || (name == "name" && host::LCase(reinterpret_cast<const char*>(n->name)) == "a")))
          out.push_back(value);
      if (n->children) {
        n = n->children;
        continue;
      }
    }
    // Up to the next sibling; past the top, the document has none.
    while (n && !n->next) n = n->parent;
    if (!n) break;
    n = n->next;
  }
}

}  // namespace

const std::string* HtmlNode::Attribute(std::string_view attributeName) const { return Find(attributes, attributeName); }
const std::string* HtmlTag::Attribute(std::string_view attributeName) const { return Find(attributes, attributeName); }

// The root is a nameless holder of the top-level nodes, and stays empty when the parse fails.
HtmlNode ParseHtmlFragment(std::string_view html, int maxDepth) {
  HtmlNode root;
  auto doc = Parse(html);
  if (!doc) return root;
  Convert(doc->children, root, 0, maxDepth);
  return root;
}

HtmlTag ReadHtmlTag(std::string_view literal) {
  HtmlTag tag;
  if (literal.size() < 3 || literal[0] != '<') return tag;
  // A closing tag is read by hand: "</DIV >" stops at the blank and gives "div".
  if (literal[1] == '/') {
    size_t end = 2;
    while (end < literal.size() && literal[end] != '>' && literal[end] != ' ' && literal[end] != '\t' &&
           literal[end] != '\n')
      ++end;
    tag.name = host::LCase(literal.substr(2, end - 2));
    tag.closing = true;
    return tag;
  }
  if (literal[1] == '!' || literal[1] == '?') return tag;
  auto doc = Parse(literal);
  if (!doc) return tag;
  for (xmlNode* n = doc->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) {
      tag.name = host::LCase(reinterpret_cast<const char*>(n->name));
      tag.attributes = AttributesOf(n);
      break;
    }
  return tag;
}

std::vector<std::string> HtmlAnchors(std::string_view html) {
  std::vector<std::string> out;
  // Most HTML in Markdown defines no anchor; the parser is spared then.
  if (html.find("id") == std::string_view::npos && html.find("name") == std::string_view::npos &&
      html.find("ID") == std::string_view::npos && html.find("NAME") == std::string_view::npos)
    return out;
  // The search above matches anywhere, so "width" gets here too; CollectAnchors then looks at the
  // real attributes.
  auto doc = Parse(html);
  if (doc) CollectAnchors(doc->children, out);
  return out;
}

}  // namespace zdkobj
