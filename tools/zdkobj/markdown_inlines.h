// A Markdown block's inlines as cells: text in code page 437 (a character
// without a form reported at its place), links as the link planner says
// (a target's marks, an address's number), footnote references as links to
// their notes, and inline HTML tag by tag (<br> a break, <sup> "^",
// <a href> ... </a> a link, other tags their text).  Inside the converter
// only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zdkobj/cells.h"
#include "tools/zdkobj/link_planner.h"

struct cmark_node;

namespace zdkobj {

class BookContext;
class LineWriter;
class MarkdownDocument;
struct UnmappedRun;

// Blocks and inlines nest at most this deep; deeper is an error at its
// place (the walks recurse, and the stack is not without end).
constexpr int kMaxMarkdownDepth = 200;

struct InlineText {
  std::vector<CellLine> segments{1};  // split at hard line breaks
  bool inLink = false;                 // a link's text: no nested links
  // An <a href> of inline HTML: where its text begins, and where it leads.
  struct OpenLink {
    size_t segment, at;
    std::string href;
    int line, column;
  };
  std::vector<OpenLink> openLinks;
};

// A keyword of a "<!-- keywords: ... -->" comment, for the next block's end.
struct PendingKeyword {
  std::string text;  // code page 437
  int line, column;
};

class InlineWriter {
 public:
  // depthReported: shared with the blocks, so that too deep a nesting is
  // reported once.
  // lines: where the text goes, whose room bounds a link's text.
  InlineWriter(BookContext& book, size_t source, const MarkdownDocument& doc, LinkPlanner& planner,
               const LineWriter& lines, std::vector<PendingKeyword>& keywords, bool& depthReported);

  // The inlines of parent, appended to in.
  void Inlines(cmark_node* parent, InlineText& in, int depth);
  // UTF-8 text as cells at a place.
  void AppendUtf8(std::string_view utf8, int line, int column, CellLine& out, bool unit);
  static void AppendBytes(std::string_view bytes, int line, int column, CellLine& out, bool unit);
  // A planned link's cells: a target's link marks around its text (its own
  // text when the link has none), an address's text and its number.
  void LinkCells(const LinkPlan& plan, CellLine text, const std::string& url, int line, int column, CellLine& out);
  void QueueKeywords(cmark_node* n, const std::vector<std::string>& keywords);

 private:
  void Where(cmark_node* n, int& line, int& column) const;
  void AppendText(cmark_node* n, std::string_view utf8, CellLine& out, bool unit);
  static int CharactersBefore(std::string_view utf8, size_t offset);
  void ReportUnmapped(int line, int column, const UnmappedRun& r);
  void InlineNode(cmark_node* n, InlineText& in, int depth);
  void AppendSpace(cmark_node* n, CellLine& out, bool unit);
  void InlineHtml(cmark_node* n, InlineText& in);
  void NoteReference(cmark_node* n, InlineText& in);
  void Link(cmark_node* n, InlineText& in, int depth);

  BookContext& book_;
  size_t source_;
  const MarkdownDocument& doc_;
  LinkPlanner& planner_;
  const LineWriter& lines_;
  std::vector<PendingKeyword>& keywords_;
  bool& depthReported_;
};

// Blanks, tabs and line ends off both sides.
std::string_view TrimWhite(std::string_view s);
// The keywords of a "<!-- keywords: a, b -->" comment, or false for any
// other HTML.  A comment without keywords sets comment only.
bool ReadComment(std::string_view html, std::vector<std::string>& keywords, bool& comment);
// An address's number moved to the end of the word its link text ends
// ("[util.promisify()][]ed" shows util.promisify()ed[12]), before any sign.
void SettleMarks(CellLine& cells);
// Blanks outside links and keywords off both ends.
void TrimCells(CellLine& cells);
inline bool IsBlankCell(const Cell& c) { return c.byte == ' ' && !c.inUnit; }
// HTML elements that stand as blocks of their own.
bool IsHtmlBlock(const std::string& name);

}  // namespace zdkobj
