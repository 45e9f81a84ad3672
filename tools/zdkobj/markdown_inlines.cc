/*
 * Turns the inline nodes of a Markdown block into cells, each a code page 437 byte with its source
 * place, a link id and a flag for belonging to a unit. Control runs from Inlines to InlineNode and
 * back to Inlines for nodes that only hold others; the cells land in the last segment of the
 * InlineText handed along. Links go to the planner first, and LinkCells then writes what the plan
 * calls for. An address's number stays tagged in the cells, so SettleMarks has to run before
 * linkId can be read as a target's id. Keywords and the depth report reach the caller by
 * reference.
 */
#include "tools/zdkobj/markdown_inlines.h"

#include <cmark-gfm.h>

#include <algorithm>
#include <cstdlib>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/html_fragment.h"
#include "tools/zdkobj/markdown_document.h"
#include "tools/zdkobj/markdown_lines.h"
#include "tools/zdkobj/md_charmap.h"
#include "tools/zdkobj/link_planner.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

// head must already be in lower case, since only the ASCII capitals of s are folded: "Keywords:"
// matches "keywords:", but a head with a capital in it would match nothing.
bool StartsWithIgnoringCase(std::string_view s, std::string_view head) {
  if (s.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != head[i]) return false;
  }
  return true;
}

// The cells of an address's number ("[12]"); linkId means nothing on them
// otherwise (only a link's start mark carries one).
constexpr int16_t kMarkCell = -1;

bool IsWordCell(const Cell& c) {
  // Where char is signed, a byte from 0x80 up would be negative and fail the last test. Cells of a
  // unit do not count as word cells, so a number never moves into or past a link that follows it.
  const unsigned char b = static_cast<unsigned char>(c.byte);
  return !c.inUnit && c.linkId != kMarkCell && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                                                (b >= '0' && b <= '9') || b >= 0x80);
}

}  // namespace

// The result is a view into the caller's text, which has to outlive it.
std::string_view TrimWhite(std::string_view s) {
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

bool ReadComment(std::string_view html, std::vector<std::string>& keywords, bool& comment) {
  std::string t(TrimWhite(html));
  comment = false;
  // Seven bytes is the shortest comment, "<!---->". The test also keeps "<!-->", where both ends
  // would share their dashes, from passing, and the size() - 7 below from wrapping.
  if (t.size() < 7 || t.compare(0, 4, "<!--") != 0 || t.compare(t.size() - 3, 3, "-->") != 0) return false;
  std::string inner(TrimWhite(std::string_view(t).substr(4, t.size() - 7)));
  if (inner.find("-->") != std::string::npos) return false;  // more than one comment
  comment = true;
  if (!StartsWithIgnoringCase(inner, "keywords:")) return true;
  std::string list = inner.substr(9);
  size_t start = 0;
  // Without a further comma the entry runs to the end, and start becomes size() + 1, which ends
  // the loop. "a,, b" gives "a" and "b": the empty entry between the commas is dropped.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string k(TrimWhite(std::string_view(list).substr(start, comma - start)));
    if (!k.empty()) keywords.push_back(k);
    start = comma + 1;
  }
  return true;
}

void SettleMarks(CellLine& cells) {
  bool any = false;
  for (const Cell& c : cells) any |= c.linkId == kMarkCell && c.byte == '[';
  if (!any) return;
  CellLine out;
  out.reserve(cells.size());
  size_t i = 0;
  while (i < cells.size()) {
    if (!(cells[i].linkId == kMarkCell && cells[i].byte == '[')) {
      out.push_back(cells[i++]);
      continue;
    }
    // In "f[12]ed." the run begins at i = 1, end becomes 5 and word 7. "ed" is copied first, then
    // "[12]", and the loop goes on at the full stop: "fed[12].". Numbers that touch are one run
    // and move together in their order.
    size_t end = i;
    while (end < cells.size() && cells[end].linkId == kMarkCell) ++end;
    size_t word = end;
    while (word < cells.size() && IsWordCell(cells[word])) ++word;
    out.insert(out.end(), cells.begin() + static_cast<long>(end), cells.begin() + static_cast<long>(word));
    for (size_t k = i; k < end; ++k) {
      Cell c = cells[k];
      // With linkId back at 0 these are ordinary cells, and a second call finds nothing to move.
      c.linkId = 0;
      out.push_back(c);
    }
    i = word;
  }
  cells.swap(out);
}

void TrimCells(CellLine& cells) {
  size_t first = 0;
  while (first < cells.size() && IsBlankCell(cells[first])) ++first;
  cells.erase(cells.begin(), cells.begin() + static_cast<long>(first));
  while (!cells.empty() && IsBlankCell(cells.back())) cells.pop_back();
}

// The comparison is exact, so name has to be in lower case. "li" and "tr" are not in the list;
// InlineHtml tests for them itself.
bool IsHtmlBlock(const std::string& name) {
  static const char* const kBlocks[] = {"p",       "div",     "section", "article",    "header", "footer",
                                        "main",    "nav",     "aside",   "center",     "details", "summary",
                                        "figure",  "figcaption", "dl",   "dt",         "dd",     "address",
                                        "form",    "fieldset", "caption", "body",      "html"};
  for (const char* b : kBlocks)
    if (name == b) return true;
  return false;
}


// All but source is held by reference, so the caller's objects have to outlive the writer.
InlineWriter::InlineWriter(BookContext& book, size_t source, const MarkdownDocument& doc, LinkPlanner& planner,
                           const LineWriter& lines, std::vector<PendingKeyword>& keywords, bool& depthReported)
    : book_(book),
      source_(source),
      doc_(doc),
      planner_(planner),
      lines_(lines),
      keywords_(keywords),
      depthReported_(depthReported) {}

void InlineWriter::Where(cmark_node* n, int& line, int& column) const { doc_.Position(n, line, column); }


// UTF-8 text as cells at a place; characters without a code page 437
// form are reported there.
void InlineWriter::AppendUtf8(std::string_view utf8, int line, int column, CellLine& out, bool unit) {
  std::vector<UnmappedRun> runs;
  std::string bytes = MapToCp437(utf8, &runs);
  // The run's offset counts UTF-8 bytes but a column counts characters, so the offset is converted
  // before it is added.
  for (const UnmappedRun& r : runs) ReportUnmapped(line, column + CharactersBefore(utf8, r.offset), r);
  out.reserve(out.size() + bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    out.push_back(Cell{bytes[i], unit, 0, line, column + static_cast<int>(std::min<size_t>(i, 2000))});
}

void InlineWriter::AppendText(cmark_node* n, std::string_view utf8, CellLine& out, bool unit) {
  int line, column;
  Where(n, line, column);
  AppendUtf8(utf8, line, column, out, unit);
}

int InlineWriter::CharactersBefore(std::string_view utf8, size_t offset) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: the two bytes of "é"
  // before an offset of 2 make one character.
  for (size_t i = 0; i < offset && i < utf8.size(); ++i) n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
  return n;
}

void InlineWriter::ReportUnmapped(int line, int column, const UnmappedRun& r) {
  // The parser put U+FFFD for each byte that was not UTF-8; those were
  // reported with the source's lines.  Any other U+FFFD is a character
  // like another.
  bool replacements = r.text.size() % 3 == 0;
  // One group of three bytes other than U+FFFD is enough for the whole run to be reported.
  for (size_t i = 0; i + 3 <= r.text.size() && replacements; i += 3)
    replacements = r.text.compare(i, 3, "\xEF\xBF\xBD") == 0;
  if (replacements && doc_.LineIsMalformed(line)) return;
  const bool one = r.count == 1;
  std::string what = one ? "the character " + r.text + " has" : std::to_string(r.count) + " characters (" + r.text + ") have";
  if (book_.options.strict)
    book_.Error(source_, line, column, what + " no code page 437 form");
  else
    book_.Warn(source_, line, column, what + " no code page 437 form and show" + (one ? "s" : "") + " as ?",
               WarningKind::kCharacter);
}

// The bytes must be in code page 437 already. They all get the same place, while in AppendUtf8 the
// column moves along with the text.
void InlineWriter::AppendBytes(std::string_view bytes, int line, int column, CellLine& out, bool unit) {
  for (char b : bytes) out.push_back(Cell{b, unit, 0, line, column});
}

void InlineWriter::Inlines(cmark_node* parent, InlineText& in, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
  // Depth grows only here. InlineNode and Link pass on the depth they were given, so each level of
  // the tree counts once.
  for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) InlineNode(c, in, depth + 1);
}

void InlineWriter::InlineNode(cmark_node* n, InlineText& in, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
  if (depth > kMaxMarkdownDepth) {
    if (!depthReported_) {
      int line, column;
      Where(n, line, column);
      book_.Error(source_, line, column, "the text is nested more than " + std::to_string(kMaxMarkdownDepth) + " deep");
      depthReported_ = true;
    }
    // The node is left out with all that is below it, whether or not this call made the report.
    return;
  }
  // This reference dies when segments grows, so the case that adds a segment must not touch out
  // afterwards.
  CellLine& out = in.segments.back();
  switch (cmark_node_get_type(n)) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE:
      AppendText(n, cmark_node_get_literal(n), out, in.inLink);
      return;
    case CMARK_NODE_SOFTBREAK:
      AppendSpace(n, out, in.inLink);
      return;
    case CMARK_NODE_LINEBREAK:
      // A link's cells have to stay in one segment, so a hard break inside a link shows as a
      // blank.
      if (in.inLink)
        AppendSpace(n, out, true);
      else
        in.segments.emplace_back();
      return;
    case CMARK_NODE_HTML_INLINE:
      return InlineHtml(n, in);
    case CMARK_NODE_FOOTNOTE_REFERENCE:
      return NoteReference(n, in);
    case CMARK_NODE_LINK:
    case CMARK_NODE_IMAGE:
      // Links do not nest: inside another link, only the text of this one is written.
      if (in.inLink) return Inlines(n, in, depth);
      return Link(n, in, depth);
    default:
      return Inlines(n, in, depth);
  }
}

void InlineWriter::AppendSpace(cmark_node* n, CellLine& out, bool unit) {
  int line, column;
  Where(n, line, column);
  out.push_back(Cell{' ', unit, 0, line, column});
}

// Inline HTML comes tag by tag: a <br> breaks the line, <sup> shows "^",
// <a href> ... </a> is a link, a comment may give keywords; any other tag
// shows nothing and its text shows.
void InlineWriter::InlineHtml(cmark_node* n, InlineText& in) {
  std::string_view html = cmark_node_get_literal(n);
  std::vector<std::string> keywords;
  bool comment = false;
  // A comment without keywords ends here too, with an empty list, and shows nothing.
  if (ReadComment(html, keywords, comment)) {
    QueueKeywords(n, keywords);
    return;
  }
  HtmlTag tag = ReadHtmlTag(TrimWhite(html));
  int line, column;
  Where(n, line, column);
  if (tag.name == "br" && !tag.closing) {
    if (in.inLink)
      AppendSpace(n, in.segments.back(), true);
    else
      in.segments.emplace_back();
  } else if (tag.name == "sup") {
    if (!tag.closing) AppendBytes("^", line, column, in.segments.back(), in.inLink);
  } else if (tag.name == "img" && !tag.closing) {
    if (const std::string* alt = tag.Attribute("alt")) AppendUtf8(*alt, line, column, in.segments.back(), in.inLink);
  } else if (tag.name == "a" && !in.inLink) {
    const std::string* href = tag.closing ? nullptr : tag.Attribute("href");
    if (href && !href->empty()) {
      // Nothing is written yet. The segment and the cell count mark where the link's text begins,
      // so that the closing tag can find it again.
      in.openLinks.push_back({in.segments.size() - 1, in.segments.back().size(), *href, line, column});
    } else if (tag.closing && !in.openLinks.empty()) {
      InlineText::OpenLink open = in.openLinks.back();
      in.openLinks.pop_back();
      if (open.segment + 1 != in.segments.size()) return;  // a line break inside: the text alone
      CellLine& out = in.segments.back();
      // The text was written as plain cells while the tag was open. It is cut off the line here
      // and handed to LinkCells, which puts it back in the form the plan asks for.
      CellLine text(out.begin() + static_cast<long>(open.at), out.end());
      out.resize(open.at);
      LinkCells(planner_.Plan(open.href, false, open.line, open.column), text, open.href, open.line,
                open.column, out);
    }
  } else if (IsHtmlBlock(tag.name) || tag.name == "li" || tag.name == "tr") {
    // The blank keeps the words on both sides apart: "one<li>two" shows as "one two".
    AppendBytes(" ", line, column, in.segments.back(), in.inLink);
  }
}

void InlineWriter::NoteReference(cmark_node* n, InlineText& in) {
  int line, column;
  Where(n, line, column);
  const char* literal = cmark_node_get_literal(n);
  int number = 0;
  int16_t id = 0;
  CellLine& out = in.segments.back();
  if (!literal || !planner_.Note(std::atoi(literal), number, id)) {
    AppendBytes("[?]", line, column, out, in.inLink);
    return;
  }
  const std::string mark = "[" + std::to_string(number) + "]";
  // Inside a link the number is text only, as a second pair of link marks would end the outer link
  // early.
  if (in.inLink) {
    AppendBytes(mark, line, column, out, true);
    return;
  }
  // Only the start mark carries the id. Note 3 becomes five cells, the start mark, "[3]" and the
  // end mark, all of one unit so that line breaking keeps them together.
  out.push_back(Cell{bookformat::kLinkStart, true, id, line, column});
  AppendBytes(mark, line, column, out, true);
  out.push_back(Cell{bookformat::kLinkEnd, true, 0, line, column});
}

void InlineWriter::Link(cmark_node* n, InlineText& in, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
  const bool image = cmark_node_get_type(n) == CMARK_NODE_IMAGE;
  int line, column;
  Where(n, line, column);
  const std::string url = cmark_node_get_url(n) ? cmark_node_get_url(n) : "";
  // The plan comes before the children because its kind decides how they are written: for a target
  // they are unit cells without links of their own.
  LinkPlan plan = planner_.Plan(url, image, line, column);
  CellLine text;
  {
    InlineText inner;
    inner.inLink = plan.kind == LinkPlan::kTarget;
    Inlines(n, inner, depth);
    for (CellLine& s : inner.segments) text.insert(text.end(), s.begin(), s.end());
  }
  LinkCells(plan, text, url, line, column, in.segments.back());
}

// A planned link's cells: a target's link marks around its text (its own
// text when the link has none), an address's text and its number.
void InlineWriter::LinkCells(const LinkPlan& plan, CellLine text, const std::string& url, int line, int column, CellLine& out) {
  if (plan.kind == LinkPlan::kText) {
    out.insert(out.end(), text.begin(), text.end());
    return;
  }
  if (plan.kind == LinkPlan::kReference) {
    // An address's text is ordinary text, so a line may break at its blanks.
    for (Cell& c : text) c.inUnit = false;
    const std::string shown = host::Trim(CellBytes(text));
    // An autolink shows its address already.
    const std::string address = MapToCp437(url, nullptr);
    // Both sides are in code page 437 here, so an address with mapped characters still compares
    // equal. The second test is for a mail address shown without its "mailto:".
    if (shown == address || "mailto:" + shown == address) {
      out.insert(out.end(), text.begin(), text.end());
      return;
    }
    if (shown.empty()) {
      text.clear();
      AppendUtf8(url, line, column, text, false);
    }
    out.insert(out.end(), text.begin(), text.end());
    // Marked, so that SettleMarks can move it behind the rest of its word.
    const std::string mark = "[" + std::to_string(planner_.Reference(url)) + "]";
    for (char b : mark) out.push_back(Cell{b, false, kMarkCell, line, column});
    return;
  }
  TrimCells(text);
  if (text.empty()) AppendBytes(plan.shows.empty() ? std::string("?") : plan.shows, line, column, text, true);
  // A link's text stays on one line: a longer text is several links,
  // each to the same place, parted where the text has a blank.
  const size_t room = static_cast<size_t>(std::min(lines_.Room(), kMaxLineBytes) - 2);
  std::vector<CellLine> pieces;
  if (static_cast<size_t>(ShownWidth(text)) <= room) {
    pieces.push_back(std::move(text));
  } else {
    // As a unit the text could not be parted at its blanks. Words wider than the room are broken
    // first, so that Reflow can fit every piece.
    for (Cell& c : text) c.inUnit = false;
    std::vector<Diagnostic> none;
    pieces = Reflow({BreakLongWords(text, static_cast<int>(room))}, static_cast<int>(room), none, false);
  }
  for (size_t p = 0; p < pieces.size(); ++p) {
    // This blank lies outside both links, so the line can break between two pieces.
    if (p > 0) out.push_back(Cell{' ', false, 0, line, column});
    out.push_back(Cell{bookformat::kLinkStart, true, plan.id, line, column});
    for (Cell c : pieces[p]) {
      // Each piece becomes a unit again, including those whose flag was cleared for Reflow, so
      // that it stays whole between its marks.
      c.inUnit = true;
      out.push_back(c);
    }
    out.push_back(Cell{bookformat::kLinkEnd, true, 0, line, column});
  }
}

void InlineWriter::QueueKeywords(cmark_node* n, const std::vector<std::string>& keywords) {
  int line, column;
  Where(n, line, column);
  // Every keyword gets the place of the comment's node, not its own place within the comment.
  for (const std::string& k : keywords) keywords_.push_back({Cp437Trimmed(k), line, column});
}


}  // namespace zdkobj
