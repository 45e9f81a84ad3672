// The records of one Markdown source, block by block: the block writer.
// A block's inlines become cells in the inline writer (markdown_inlines.h),
// where links lead is the link planner's (link_planner.h), how a table fits
// the line the table layout's (table_layout.h), and the lines go behind
// their prefixes in the line writer (markdown_lines.h).  HTML comes read by
// libxml2 (html_fragment.h) and is mapped here onto the same blocks.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/html_fragment.h"
#include "tools/zdkobj/link_planner.h"
#include "tools/zdkobj/markdown_document.h"
#include "tools/zdkobj/markdown_inlines.h"
#include "tools/zdkobj/markdown_lines.h"
#include "tools/zdkobj/markdown_source.h"
#include "tools/zdkobj/md_charmap.h"
#include "tools/zdkobj/reflow.h"
#include "tools/zdkobj/table_layout.h"

namespace zdkobj {

namespace {

using bookformat::ObjectRecord;

constexpr int kCodeIndent = 4;
constexpr size_t kMaxAboutLines = 3, kAboutWidth = 72;

bool IsHtmlHidden(const std::string& name) {
  return name == "script" || name == "style" || name == "head" || name == "title" || name == "template" ||
         name == "noscript";
}

class MarkdownWriter {
 public:
  MarkdownWriter(BookContext& book, size_t source)
      : book_(book),
        source_(source),
        work_(book.work[source]),
        doc_(*work_.markdown),
        planner_(book, source),
        lines_(book, source),
        inlines_(book, source, doc_, planner_, lines_, pendingKeywords_, depthReported_) {}

  void Run() {
    if (source_ == 0) TitleAndAbout();
    Children(doc_.Root(), 0);
    EndSection();
    if (auto t = doc_.blockTargets.find(MarkdownDocument::Key(doc_.Root())); t != doc_.blockTargets.end()) lines_.Target(t->second);
    if (const int16_t id = lines_.TakeTarget()) {
      // An id after the last line: a line of its own.
      book_.PutText(source_, nullptr, 0, bookformat::kHiddenHeadingLevel, id, "a Markdown line");
    }
  }

 private:
  // ---- positions and messages ----

  void Where(cmark_node* n, int& line, int& column) const { doc_.Position(n, line, column); }

  void Warn(cmark_node* n, const std::string& message, WarningKind kind = WarningKind::kOther) {
    int line, column;
    Where(n, line, column);
    book_.Warn(source_, line, column, message, kind);
  }

  // ---- keywords ----

  void FlushKeywords() {
    for (const auto& k : pendingKeywords_) {
      if (k.text.empty()) continue;
      book_.NoteKeyword(source_, k.line, k.column);
      ObjectRecord r;
      r.text = host::Left("#KEYWORD " + k.text, kMaxLineBytes);
      book_.Put(r);
    }
    pendingKeywords_.clear();
  }

  void FlushIncludes() {
    for (const ObjectRecord& r : planner_.TakeIncludes()) book_.Put(r);
  }

  // ---- lines ----

  LineWriter::Place At(cmark_node* n) const {
    LineWriter::Place p;
    Where(n, p.line, p.column);
    return p;
  }

  void EndBlock() {
    FlushKeywords();
    lines_.SetParting(true);
  }

  // ---- blocks ----

  void Children(cmark_node* parent, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) Block(c, depth + 1);
  }

  // Blocks nest as deep as the source says, up to kMaxMarkdownDepth: deeper ones
  // are an error at their place (the walk is recursive, and the stack is
  // not without end).
  bool TooDeep(cmark_node* n, int depth) {
    if (depth <= kMaxMarkdownDepth) return false;
    if (!depthReported_) {
      int line, column;
      Where(n, line, column);
      book_.Error(source_, line, column, "the blocks are nested more than " + std::to_string(kMaxMarkdownDepth) + " deep");
      depthReported_ = true;
    }
    return true;
  }

  void Block(cmark_node* n, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    if (TooDeep(n, depth)) return;
    if (auto t = doc_.blockTargets.find(MarkdownDocument::Key(n)); t != doc_.blockTargets.end()) lines_.Target(t->second);
    std::string_view type = MarkdownDocument::TypeName(n);
    if (type == "table") return Table(n, depth);
    switch (cmark_node_get_type(n)) {
      case CMARK_NODE_PARAGRAPH: return Paragraph(n, depth);
      case CMARK_NODE_HEADING: return Heading(n, depth);
      case CMARK_NODE_CODE_BLOCK: return Code(n, cmark_node_get_literal(n));
      case CMARK_NODE_HTML_BLOCK: return Html(n, depth);
      case CMARK_NODE_THEMATIC_BREAK: return Rule(n);
      case CMARK_NODE_BLOCK_QUOTE: return Quote(n, depth);
      case CMARK_NODE_LIST: return List(n, depth);
      case CMARK_NODE_FOOTNOTE_DEFINITION: return;  // written at the section's end
      default: return Children(n, depth);
    }
  }

  void Segments(cmark_node* n, std::vector<CellLine>& segments) {
    bool shows = false;
    for (const CellLine& s : segments)
      for (const Cell& c : s) shows |= !IsBlankCell(c);
    if (!shows) {
      FlushKeywords();  // a paragraph of only a comment, say
      return;
    }
    FlushIncludes();
    lines_.BeginBlock();
    for (CellLine& segment : segments) {
      SettleMarks(segment);
      if (segment.empty() && segments.size() > 1) {
        lines_.Line({}, At(n), false);
        continue;
      }
      lines_.Fill(std::move(segment));
    }
    EndBlock();
  }

  void Paragraph(cmark_node* n, int depth) {
    InlineText in;
    inlines_.Inlines(n, in, depth);
    Segments(n, in.segments);
  }

  void Heading(cmark_node* n, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    const int level = cmark_node_get_heading_level(n);
    if (!lines_.Nested() && (book_.options.moduleLevel == 0 || level <= book_.options.moduleLevel)) EndSection();
    InlineText in;
    inlines_.Inlines(n, in, depth);
    CellLine cells;
    for (CellLine& s : in.segments) {
      if (!cells.empty()) cells.push_back(Cell{' ', false, 0, s.empty() ? 0 : s[0].line, s.empty() ? 0 : s[0].column});
      cells.insert(cells.end(), s.begin(), s.end());
    }
    SettleMarks(cells);
    TrimCells(cells);
    DropNameSuffix(cells);
    FlushIncludes();
    int line, column;
    Where(n, line, column);
    auto id = doc_.headingIds.find(MarkdownDocument::Key(n));
    lines_.Heading(cells, level, id == doc_.headingIds.end() ? int16_t{0} : id->second, At(n));
    if (book_.options.headingKeywords == HeadingKeywords::kLevels1And2 && level <= 2) {
      std::string text = zdkobj::PlainText(CellBytes(cells));
      if (!text.empty()) pendingKeywords_.push_back({text, line, column});
    }
    EndBlock();
  }

  // "{#name}" at a heading's end names it; it is not shown.
  static void DropNameSuffix(CellLine& cells) {
    if (cells.size() < 4 || cells.back().byte != '}') return;
    size_t open = cells.size() - 1;
    while (open > 0 && cells[open].byte != '{') --open;
    if (cells[open].byte != '{' || open + 2 >= cells.size() || cells[open + 1].byte != '#') return;
    for (size_t i = open + 2; i + 1 < cells.size(); ++i)
      if (IsBlankCell(cells[i])) return;
    cells.resize(open);
    TrimCells(cells);
  }

  // Lines kept as written (code), four blanks in, tabs to every 8th column.
  void KeptLines(cmark_node* n, std::string_view literal, int at, int column) {
    lines_.BeginBlock();
    lines_.Push(std::string(kCodeIndent, ' '), std::string(kCodeIndent, ' '));
    size_t start = 0;
    while (start < literal.size()) {
      size_t nl = literal.find('\n', start);
      if (nl == std::string_view::npos) nl = literal.size();
      std::string_view l = literal.substr(start, nl - start);
      start = nl + 1;
      std::string expanded;
      int shown = 0;
      size_t i = 0;
      while (i < l.size()) {
        if (l[i] == '\t') {
          do {
            expanded += ' ';
          } while (++shown % 8 != 0);
          ++i;
          continue;
        }
        size_t j = i + 1;
        while (j < l.size() && (static_cast<unsigned char>(l[j]) & 0xC0) == 0x80) ++j;
        expanded.append(l.substr(i, j - i));
        ++shown;
        i = j;
      }
      CellLine cells;
      inlines_.AppendUtf8(expanded, at, FirstColumnOf(at, l, column), cells, false);
      lines_.Line(cells, At(n), true);
      ++at;
    }
    lines_.Pop();
    EndBlock();
  }

  void Code(cmark_node* n, std::string_view literal) {
    int line, column;
    Where(n, line, column);
    // A fenced block's text starts on the line after its fence.
    int fenceLength = 0, fenceOffset = 0;
    char fenceChar = 0;
    const bool fenced = cmark_node_get_type(n) == CMARK_NODE_CODE_BLOCK &&
                        cmark_node_get_fenced(n, &fenceLength, &fenceOffset, &fenceChar);
    KeptLines(n, literal, line + (fenced ? 1 : 0), column);
  }

  // The column where a code line's text stands in the source: found in the
  // source line, else the block's own column.
  int FirstColumnOf(int line, std::string_view text, int fallback) const {
    if (line < 1 || static_cast<size_t>(line) > work_.lines.size() || text.empty()) return fallback;
    std::string_view source = work_.lines[static_cast<size_t>(line) - 1];
    size_t at = source.find(text);
    return at == std::string_view::npos ? fallback : doc_.CharacterColumn(line, static_cast<int>(at) + 1);
  }

  void Rule(cmark_node* n) {
    lines_.BeginBlock();
    CellLine cells;
    int line, column;
    Where(n, line, column);
    InlineWriter::AppendBytes(std::string(static_cast<size_t>(lines_.Room()), '\xC4'), line, column, cells, false);
    lines_.Line(cells, At(n), true);
    EndBlock();
  }

  void Quote(cmark_node* n, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    lines_.BeginBlock();
    lines_.Push("\xB3 ", "\xB3 ");
    Children(n, depth);
    lines_.Pop();
    lines_.SetParting(true);
  }

  void List(cmark_node* n, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    lines_.BeginBlock();
    const bool ordered = cmark_node_get_list_type(n) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(n);
    const char delimiter = cmark_node_get_list_delim(n) == CMARK_PAREN_DELIM ? ')' : '.';
    int count = 0;
    for (cmark_node* item = cmark_node_first_child(n); item; item = cmark_node_next(item)) ++count;
    const int start = cmark_node_get_list_start(n);
    const size_t numberWidth = std::to_string(start + std::max(0, count - 1)).size();
    int number = start;
    bool firstItem = true;
    for (cmark_node* item = cmark_node_first_child(n); item; item = cmark_node_next(item), ++number) {
      std::string marker;
      if (MarkdownDocument::TypeName(item) == "tasklist") {
        marker = cmark_gfm_extensions_get_tasklist_item_checked(item) ? "[x] " : "[ ] ";
      } else if (ordered) {
        std::string digits = std::to_string(number);
        marker = std::string(numberWidth - std::min(numberWidth, digits.size()), ' ') + digits + delimiter + ' ';
      } else {
        marker = listDepth_ % 2 == 0 ? "\xF9 " : "- ";
      }
      if (!firstItem && !tight) {
        lines_.SetParting(true);
        lines_.BeginBlock();
      }
      lines_.SetParting(false);
      firstItem = false;
      lines_.Push(marker, std::string(marker.size(), ' '));
      if (!cmark_node_first_child(item)) lines_.Line({}, At(item), false);  // an empty item still shows its marker
      ++listDepth_;
      Items(item, tight, depth + 1);
      --listDepth_;
      lines_.Pop();
    }
    lines_.SetParting(true);
  }

  // The blocks of an item; in a tight list no empty line parts them.
  void Items(cmark_node* item, bool tight, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    bool first = true;
    for (cmark_node* c = cmark_node_first_child(item); c; c = cmark_node_next(c)) {
      if (!first && tight) lines_.SetParting(false);
      first = false;
      Block(c, depth + 1);
      if (tight) lines_.SetParting(false);
    }
  }

  void Table(cmark_node* table, int depth) {
    TableCells t;
    t.columns = std::max<int>(1, cmark_gfm_extensions_get_table_columns(table));
    const uint8_t* align = cmark_gfm_extensions_get_table_alignments(table);
    for (int c = 0; c < t.columns; ++c) t.align.push_back(align ? static_cast<char>(align[c]) : '\0');
    Where(table, t.line, t.column);
    for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row)) {
      t.rows.emplace_back(static_cast<size_t>(t.columns));
      t.header.push_back(MarkdownDocument::TypeName(row) == "table_header");
      int line, column;
      Where(row, line, column);
      t.rowLines.push_back(line);
      int c = 0;
      for (cmark_node* cell = cmark_node_first_child(row); cell && c < t.columns; cell = cmark_node_next(cell), ++c) {
        InlineText in;
        inlines_.Inlines(cell, in, depth + 1);
        JoinSegments(in.segments, t.rows.back()[static_cast<size_t>(c)]);
      }
    }
    WriteTable(table, t);
  }

  // A cell's lines as one text: a line break inside a cell is a blank.
  static void JoinSegments(std::vector<CellLine>& segments, CellLine& into) {
    for (CellLine& s : segments) {
      if (!into.empty()) into.push_back(Cell{' ', false, 0, s.empty() ? 0 : s[0].line, 0});
      into.insert(into.end(), s.begin(), s.end());
    }
    SettleMarks(into);
    TrimCells(into);
  }

  void WriteTable(cmark_node* n, const TableCells& t) {
    FlushIncludes();
    lines_.BeginBlock();
    for (const CellLine& l : LayOutTable(t, lines_.Room())) lines_.Line(l, At(n), true);
    EndBlock();
  }

  // ---- HTML ----

  void Html(cmark_node* n, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    std::string_view html = cmark_node_get_literal(n);
    std::vector<std::string> keywords;
    bool comment = false;
    if (ReadComment(html, keywords, comment)) {
      // A comment shows nothing; keywords go in at its place.
      inlines_.QueueKeywords(n, keywords);
      FlushKeywords();
      return;
    }
    int line, column;
    Where(n, line, column);
    HtmlNode root = ParseHtmlFragment(html, kMaxMarkdownDepth - depth);
    InlineText in;
    HtmlChildren(n, root, line, in, depth);
    HtmlFlush(n, in);
  }

  // The paragraph the inline HTML gathered so far, if it shows anything.
  void HtmlFlush(cmark_node* n, InlineText& in) {
    bool any = false;
    for (CellLine& s : in.segments) {
      TrimCells(s);
      any |= !s.empty();
    }
    if (any) {
      while (!in.segments.empty() && in.segments.back().empty()) in.segments.pop_back();
      Segments(n, in.segments);
    }
    in = InlineText{};
  }

  void HtmlChildren(cmark_node* n, const HtmlNode& e, int base, InlineText& in, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    for (const HtmlNode& c : e.children) HtmlElement(n, c, base, in, depth + 1);
  }

  // HTML text: white space of any kind is one blank.
  void HtmlText(const std::string& text, int line, InlineText& in) {
    std::string collapsed;
    collapsed.reserve(text.size());
    bool white = false;
    for (char ch : text) {
      const bool w = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
      if (w) {
        if (!white) collapsed += ' ';
      } else {
        collapsed += ch;
      }
      white = w;
    }
    inlines_.AppendUtf8(collapsed, line, 1, in.segments.back(), in.inLink);
  }

  void HtmlElement(cmark_node* n, const HtmlNode& e, int base, InlineText& in, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    const int line = base + std::max(0, e.line - 1);
    if (e.name.empty()) return HtmlText(e.text, line, in);
    const std::string& name = e.name;
    if (IsHtmlHidden(name)) return;
    if (name == "br") {
      if (in.inLink)
        InlineWriter::AppendBytes(" ", line, 1, in.segments.back(), true);
      else
        in.segments.emplace_back();
      return;
    }
    if (name == "sup") {
      InlineWriter::AppendBytes("^", line, 1, in.segments.back(), in.inLink);
      return HtmlChildren(n, e, base, in, depth);
    }
    if (name == "img") {
      if (const std::string* alt = e.Attribute("alt")) inlines_.AppendUtf8(*alt, line, 1, in.segments.back(), in.inLink);
      return;
    }
    if (name == "input") {
      const std::string* type = e.Attribute("type");
      if (type && *type == "checkbox") InlineWriter::AppendBytes(e.Attribute("checked") ? "[x] " : "[ ] ", line, 1, in.segments.back(), in.inLink);
      return;
    }
    if (name == "a" && !in.inLink) {
      const std::string* href = e.Attribute("href");
      if (!href || href->empty()) return HtmlChildren(n, e, base, in, depth);
      LinkPlan plan = planner_.Plan(*href, false, line, 1);
      InlineText inner;
      inner.inLink = plan.kind == LinkPlan::kTarget;
      HtmlChildren(n, e, base, inner, depth);
      CellLine text;
      JoinSegments(inner.segments, text);
      return inlines_.LinkCells(plan, text, *href, line, 1, in.segments.back());
    }
    if (in.inLink) return HtmlChildren(n, e, base, in, depth);
    if (name == "hr") {
      HtmlFlush(n, in);
      return Rule(n);
    }
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      HtmlFlush(n, in);
      InlineText text;
      HtmlChildren(n, e, base, text, depth);
      CellLine cells;
      JoinSegments(text.segments, cells);
      if (cells.empty()) return;
      // A heading of HTML has no anchor of its own: it is shown as one.
      const int level = name[1] - '0';
      if (!lines_.Nested() && (book_.options.moduleLevel == 0 || level <= book_.options.moduleLevel)) EndSection();
      lines_.Heading(cells, level, lines_.TakeTarget(), At(n));
      EndBlock();
      return;
    }
    if (name == "pre") {
      HtmlFlush(n, in);
      std::string text;
      HtmlPlainText(e, text);
      while (!text.empty() && text.back() == '\n') text.pop_back();
      if (!text.empty() && text.front() == '\n') text.erase(0, 1);
      return KeptLines(n, text, line, 1);
    }
    if (name == "table") {
      HtmlFlush(n, in);
      return HtmlTable(n, e, base, depth);
    }
    if (name == "ul" || name == "ol") {
      HtmlFlush(n, in);
      return HtmlList(n, e, base, depth);
    }
    if (name == "blockquote") {
      HtmlFlush(n, in);
      lines_.BeginBlock();
      lines_.Push("\xB3 ", "\xB3 ");
      InlineText inner;
      HtmlChildren(n, e, base, inner, depth);
      HtmlFlush(n, inner);
      lines_.Pop();
      lines_.SetParting(true);
      return;
    }
    if (IsHtmlBlock(name) || name == "li") {
      HtmlFlush(n, in);
      HtmlChildren(n, e, base, in, depth);
      HtmlFlush(n, in);
      return;
    }
    HtmlChildren(n, e, base, in, depth);  // any other tag: its text
  }

  static void HtmlPlainText(const HtmlNode& e, std::string& out) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    if (e.name.empty()) out += e.text;
    if (e.name == "br") out += '\n';
    for (const HtmlNode& c : e.children) HtmlPlainText(c, out);
  }

  void HtmlList(cmark_node* n, const HtmlNode& e, int base, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    lines_.BeginBlock();
    const bool ordered = e.name == "ol";
    int number = 1;
    if (const std::string* start = e.Attribute("start")) number = std::max(0, std::atoi(start->c_str()));
    for (const HtmlNode& item : e.children) {
      if (item.name != "li") {
        InlineText stray;
        HtmlElement(n, item, base, stray, depth + 1);
        HtmlFlush(n, stray);
        continue;
      }
      std::string marker = ordered ? std::to_string(number++) + ". " : (listDepth_ % 2 == 0 ? "\xF9 " : "- ");
      lines_.Push(marker, std::string(marker.size(), ' '));
      ++listDepth_;
      InlineText in;
      HtmlChildren(n, item, base, in, depth + 1);
      HtmlFlush(n, in);
      lines_.SetParting(false);
      if (!lines_.InnermostUsed()) lines_.Line({}, At(n), false);
      --listDepth_;
      lines_.Pop();
    }
    lines_.SetParting(true);
  }

  // The rows of an HTML table, wherever they stand (thead, tbody, tfoot);
  // a row of only th cells, or one in thead, is a header.
  void HtmlRows(const HtmlNode& e, bool inHead, std::vector<std::pair<const HtmlNode*, bool>>& rows) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    for (const HtmlNode& c : e.children) {
      if (c.name == "tr") {
        bool allHeads = !c.children.empty();
        bool anyCell = false;
        for (const HtmlNode& cell : c.children) {
          if (cell.name == "td") allHeads = false;
          anyCell |= cell.name == "td" || cell.name == "th";
        }
        rows.emplace_back(&c, inHead || (allHeads && anyCell));
      } else if (c.name == "thead" || c.name == "tbody" || c.name == "tfoot") {
        HtmlRows(c, c.name == "thead", rows);
      }
    }
  }

  void HtmlTable(cmark_node* n, const HtmlNode& e, int base, int depth) {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    std::vector<std::pair<const HtmlNode*, bool>> rows;
    HtmlRows(e, false, rows);
    // A caption stands above the table.
    for (const HtmlNode& c : e.children)
      if (c.name == "caption") {
        InlineText in;
        HtmlChildren(n, c, base, in, depth);
        HtmlFlush(n, in);
      }
    if (rows.empty()) return;
    TableCells t;
    t.line = base + std::max(0, e.line - 1);
    t.column = 1;
    size_t columns = 1;
    for (const auto& [row, head] : rows) {
      std::vector<CellLine> cells;
      for (const HtmlNode& cell : row->children) {
        if (cell.name != "td" && cell.name != "th") continue;
        InlineText in;
        HtmlChildren(n, cell, base, in, depth + 1);
        CellLine joined;
        JoinSegments(in.segments, joined);
        cells.push_back(std::move(joined));
        // A cell that spans columns leaves the ones it covers empty.
        if (const std::string* span = cell.Attribute("colspan"))
          for (int k = 1; k < std::min(std::atoi(span->c_str()), 64); ++k) cells.emplace_back();
      }
      columns = std::max(columns, cells.size());
      t.rows.push_back(std::move(cells));
      t.header.push_back(head);
      t.rowLines.push_back(base + std::max(0, row->line - 1));
    }
    // The first row alone may be the header; a row of th cells further down
    // is a row like the others.
    for (size_t r = 1; r < t.header.size(); ++r) t.header[r] = false;
    t.columns = static_cast<int>(columns);
    for (auto& row : t.rows) row.resize(columns);
    t.align.assign(columns, 0);
    WriteTable(n, t);
  }

  // ---- the end of a section: its notes and addresses ----

  void EndSection() {  // NOLINT(misc-no-recursion): the nesting is held to kMaxMarkdownDepth
    if (planner_.ListEmpty()) return;
    const bool restart = book_.options.moduleLevel != 0;
    FlushIncludes();
    lines_.BeginBlock();
    CellLine rule;
    InlineWriter::AppendBytes(std::string(10, '\xC4'), 0, 0, rule, false);
    lines_.Line(rule, LineWriter::Place{}, false);
    // A note may hold addresses and notes of its own: they join the list.
    for (std::vector<LinkPlanner::Entry> entries = planner_.TakeList(); !entries.empty();
         entries = planner_.TakeList()) {
      for (const LinkPlanner::Entry& e : entries) {
        const std::string mark = "[" + std::to_string(e.number) + "] ";
        lines_.Push(mark, std::string(mark.size(), ' '));
        if (e.note >= 0) {
          cmark_node* note = doc_.notes[static_cast<size_t>(e.note)];
          lines_.Target(e.id);
          lines_.SetParting(false);
          Items(note, true, 1);
          if (!lines_.InnermostUsed()) lines_.Line({}, At(note), false);
        } else {
          CellLine cells;
          inlines_.AppendUtf8(e.address, 0, 0, cells, false);
          lines_.Fill(std::move(cells));
        }
        lines_.Pop();
      }
    }
    lines_.SetParting(true);
    if (restart) planner_.RestartNumbers();
  }

  // ---- the book's title ----

  // The first front matter of the book's Markdown sources gives the title
  // and the About lines, wherever it stands (docs/*.md puts the files in
  // the order of their names); without one the first level-1 heading is
  // the title.
  void TitleAndAbout() {
    static const FrontMatter kNone;
    const FrontMatter* front = &kNone;
    size_t frontSource = source_;
    for (size_t i = 0; i < book_.work.size(); ++i)
      if (book_.work[i].markdown && book_.work[i].markdown->Front().lines > 0) {
        front = &book_.work[i].markdown->Front();
        frontSource = i;
        break;
      }
    const FrontMatter& fm = *front;
    std::string title = fm.title.empty() ? std::string() : Cp437Trimmed(fm.title);
    for (const SourceWork& w : book_.work)
      if (title.empty() && w.markdown) title = w.markdown->firstTitleHeading;
    if (!title.empty()) {
      ObjectRecord r;
      r.text = host::Left("#TITLE " + title, kMaxLineBytes);
      book_.Put(r);
    }
    std::vector<std::string> about;
    for (const std::string& a : fm.about) {
      // Long About text is folded into lines the About box shows whole.
      std::string rest = Cp437Trimmed(a);
      while (!rest.empty()) {
        if (rest.size() <= kAboutWidth) {
          about.push_back(rest);
          break;
        }
        size_t cut = rest.rfind(' ', kAboutWidth);
        if (cut == std::string::npos || cut == 0) cut = kAboutWidth;
        about.push_back(host::RTrim(rest.substr(0, cut)));
        rest = host::LTrim(rest.substr(cut));
      }
    }
    if (about.size() > kMaxAboutLines) {
      book_.Warn(frontSource, 1, 1,
                 "the About box shows 3 lines; the front matter's about: gives " + std::to_string(about.size()));
    }
    for (const std::string& a : about) {
      ObjectRecord r;
      r.text = "#ABOUT " + a;
      book_.Put(r);
    }
  }

  BookContext& book_;
  size_t source_;
  SourceWork& work_;
  MarkdownDocument& doc_;
  LinkPlanner planner_;
  LineWriter lines_;
  bool depthReported_ = false;
  int listDepth_ = 0;
  std::vector<PendingKeyword> pendingKeywords_;
  InlineWriter inlines_;
};

}  // namespace

void EmitMarkdownRecords(BookContext& book, size_t source) {
  MarkdownDocument& doc = *book.work[source].markdown;
  doc.Reparse();
  MarkdownWriter(book, source).Run();
  doc.ReleaseTree();
}

}  // namespace zdkobj
