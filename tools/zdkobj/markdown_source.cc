#include "tools/zdkobj/markdown_source.h"

#include <cmark-gfm.h>

#include <memory>

#include "host/basic_text.h"
#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/github_anchor.h"
#include "tools/zdkobj/html_fragment.h"
#include "tools/zdkobj/markdown_document.h"
#include "tools/zdkobj/md_charmap.h"

namespace zdkobj {

namespace {

// Every node of the tree in document order, each before its children (by
// the links of the nodes: the library's iterator stops at every node twice).
template <class Visit>
void Walk(cmark_node* root, Visit visit) {
  cmark_node* n = root;
  while (n) {
    visit(n);
    if (cmark_node* child = cmark_node_first_child(n)) {
      n = child;
      continue;
    }
    while (n != root && !cmark_node_next(n)) n = cmark_node_parent(n);
    n = n == root ? nullptr : cmark_node_next(n);
  }
}

// "{#name}" at the end of a heading's text: the name, and the text before it.
bool NameSuffix(std::string& text, std::string& name) {
  std::string t = host::RTrim(text);
  if (t.size() < 4 || t.back() != '}') return false;
  size_t open = t.rfind("{#");
  if (open == std::string::npos) return false;
  name = t.substr(open + 2, t.size() - open - 3);
  if (name.empty() || name.find_first_of(" \t{}") != std::string::npos) return false;
  text = host::RTrim(t.substr(0, open));
  return true;
}

// Whether HTML shows nothing but tags and white space.
bool ShowsNothing(std::string_view html) {
  bool inTag = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag && c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

bool OnlyTags(cmark_node* paragraph) {
  for (cmark_node* c = cmark_node_first_child(paragraph); c; c = cmark_node_next(c)) {
    const cmark_node_type t = cmark_node_get_type(c);
    if (t == CMARK_NODE_HTML_INLINE || t == CMARK_NODE_SOFTBREAK || t == CMARK_NODE_LINEBREAK) continue;
    if (t == CMARK_NODE_TEXT && ShowsNothing(cmark_node_get_literal(c))) continue;
    return false;
  }
  return true;
}

bool IsBlock(cmark_node* n) { return (cmark_node_get_type(n) & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK; }

}  // namespace

void CollectMarkdownTargets(BookContext& book, size_t source) {
  SourceWork& work = book.work[source];
  auto doc = std::make_shared<MarkdownDocument>(work.bytes, work.lines);
  work.markdown = doc;
  for (auto [line, column] : doc->MalformedPlaces()) {
    if (book.options.strict)
      book.Error(source, line, column, "the line is not valid UTF-8 here");
    else
      book.Warn(source, line, column, "the line is not valid UTF-8 here; the book shows ?", WarningKind::kCharacter);
  }
  AnchorSet anchors;
  // Names of HTML ids waiting for the block they stand before.
  std::vector<std::string> waiting;
  int waitingLine = 0, waitingColumn = 0;
  BookTargets::Target lastTarget;
  // Past the last id the ceiling is reported once; such targets are still
  // defined, so links to them raise no false errors of their own.
  auto newId = [&](int line, int column) { return book.NewTargetId(source, line, column); };
  auto define = [&](const std::vector<std::string>& names, const BookTargets::Target& target) {
    for (const std::string& name : names) book.targets.Define(source, name, target);
  };
  // A block's own target for the ids that lead to its first line.
  auto blockTarget = [&](cmark_node* block, int line, int column) -> const BookTargets::Target* {
    auto found = doc->blockTargets.find(MarkdownDocument::Key(block));
    if (found == doc->blockTargets.end()) {
      const int16_t id = newId(line, column);
      if (id == 0) return nullptr;
      found = doc->blockTargets.emplace(MarkdownDocument::Key(block), id).first;
    }
    lastTarget = BookTargets::Target{found->second, line, ""};
    return &lastTarget;
  };
  std::unordered_map<cmark_node*, BookTargets::Target> headingTargets;
  Walk(doc->Root(), [&](cmark_node* n) {
    const cmark_node_type type = cmark_node_get_type(n);
    int line = 0, column = 0;
    doc->Position(n, line, column);
    if (type == CMARK_NODE_FOOTNOTE_DEFINITION) {
      doc->noteIds.push_back(newId(line, column));
      return;
    }
    if (type == CMARK_NODE_HEADING) {
      std::string text = MarkdownDocument::PlainText(n);
      std::string name;
      const bool named = NameSuffix(text, name);
      const std::string anchor = anchors.Add(text);
      const int16_t id = newId(line, column);
      BookTargets::Target target{id, line, Cp437Trimmed(text)};
      doc->headingIds[MarkdownDocument::Key(n)] = id;
      headingTargets[n] = target;
      // A heading of only signs has no anchor; it is still a heading.
      if (!anchor.empty()) book.targets.Define(source, anchor, target);
      if (named) book.targets.Define(source, name, target);
      book.targets.SetFirstHeading(source, target);
      if (cmark_node_get_heading_level(n) == 1 && doc->firstTitleHeading.empty())
        doc->firstTitleHeading = target.text;
      define(waiting, target);
      waiting.clear();
      lastTarget = target;
      return;
    }
    if (!waiting.empty() && IsBlock(n) && type != CMARK_NODE_DOCUMENT) {
      if (const BookTargets::Target* t = blockTarget(n, line, column)) define(waiting, *t);
      waiting.clear();
    }
    if (type != CMARK_NODE_HTML_BLOCK && type != CMARK_NODE_HTML_INLINE) return;
    const char* literal = cmark_node_get_literal(n);
    if (!literal) return;
    std::vector<std::string> names = HtmlAnchors(literal);
    if (names.empty()) return;
    if (type == CMARK_NODE_HTML_BLOCK) {
      if (ShowsNothing(literal)) {
        // An anchor of its own, before the heading or block it names.
        waiting.insert(waiting.end(), names.begin(), names.end());
        waitingLine = line;
        waitingColumn = column;
      } else if (const BookTargets::Target* t = blockTarget(n, line, column)) {
        define(names, *t);
      }
      return;
    }
    // Inline: the heading it stands in, else the first line of its block.
    cmark_node* block = cmark_node_parent(n);
    while (block && !IsBlock(block)) block = cmark_node_parent(block);
    if (block && cmark_node_get_type(block) == CMARK_NODE_HEADING) {
      auto h = headingTargets.find(block);
      if (h != headingTargets.end()) define(names, h->second);
      return;
    }
    // A paragraph of nothing but tags is an anchor of its own, as an HTML
    // block would be.
    if (block && cmark_node_get_type(block) == CMARK_NODE_PARAGRAPH && OnlyTags(block)) {
      waiting.insert(waiting.end(), names.begin(), names.end());
      waitingLine = line;
      waitingColumn = column;
      return;
    }
    // A table cell's block is the table, whose first line is its border.
    for (cmark_node* p = block; p; p = cmark_node_parent(p))
      if (MarkdownDocument::TypeName(p) == "table") block = p;
    if (block)
      if (const BookTargets::Target* t = blockTarget(block, line, column)) define(names, *t);
  });
  if (!waiting.empty()) {
    // Ids after the last block: a line of their own at the end.
    if (const BookTargets::Target* t = blockTarget(doc->Root(), waitingLine, waitingColumn)) define(waiting, *t);
  }
  doc->ReleaseTree();  // parsed again when its records are written
}

}  // namespace zdkobj
