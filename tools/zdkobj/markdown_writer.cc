// The records of one Markdown source, block by block: the block writer.
// Where links lead is the link planner's (link_planner.h), how a table
// fits the line the table layout's (table_layout.h); HTML comes read by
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

std::string Cp437Trimmed(std::string_view utf8) { return host::Trim(MapToCp437(utf8, nullptr)); }

// Blanks, tabs and line ends off both sides (HTML's literal ends in a line end).
std::string_view TrimWhite(std::string_view s) {
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view head) {
  if (s.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != head[i]) return false;
  }
  return true;
}

// The keywords of a "<!-- keywords: a, b -->" comment, or false for any other
// HTML.  A comment without keywords sets comment only.
bool ReadComment(std::string_view html, std::vector<std::string>& keywords, bool& comment) {
  std::string t(TrimWhite(html));
  comment = false;
  if (t.size() < 7 || t.compare(0, 4, "<!--") != 0 || t.compare(t.size() - 3, 3, "-->") != 0) return false;
  std::string inner(TrimWhite(std::string_view(t).substr(4, t.size() - 7)));
  if (inner.find("-->") != std::string::npos) return false;  // more than one comment
  comment = true;
  if (!StartsWithIgnoringCase(inner, "keywords:")) return true;
  std::string list = inner.substr(9);
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string k(TrimWhite(std::string_view(list).substr(start, comma - start)));
    if (!k.empty()) keywords.push_back(k);
    start = comma + 1;
  }
  return true;
}

bool IsBlankCell(const Cell& c) { return c.byte == ' ' && !c.inUnit; }

// The cells of an address's number ("[12]"); linkId means nothing on them
// otherwise (only a link's start mark carries one).
constexpr int16_t kMarkCell = -1;

bool IsWordCell(const Cell& c) {
  const unsigned char b = static_cast<unsigned char>(c.byte);
  return !c.inUnit && c.linkId != kMarkCell && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                                                (b >= '0' && b <= '9') || b >= 0x80);
}

// An address's number stands at the end of the word its link text ends
// ("[util.promisify()][]ed" shows util.promisify()ed[12]), before any sign.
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
    size_t end = i;
    while (end < cells.size() && cells[end].linkId == kMarkCell) ++end;
    size_t word = end;
    while (word < cells.size() && IsWordCell(cells[word])) ++word;
    out.insert(out.end(), cells.begin() + static_cast<long>(end), cells.begin() + static_cast<long>(word));
    for (size_t k = i; k < end; ++k) {
      Cell c = cells[k];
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

// HTML elements that stand as blocks of their own.
bool IsHtmlBlock(const std::string& name) {
  static const char* const kBlocks[] = {"p",       "div",     "section", "article",    "header", "footer",
                                        "main",    "nav",     "aside",   "center",     "details", "summary",
                                        "figure",  "figcaption", "dl",   "dt",         "dd",     "address",
                                        "form",    "fieldset", "caption", "body",      "html"};
  for (const char* b : kBlocks)
    if (name == b) return true;
  return false;
}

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
        src_(*work_.source),
        planner_(book, source),
        lines_(book, source) {}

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

  // ---- text into cells ----

  // UTF-8 text as cells at a place; characters without a code page 437
  // form are reported there.
  void AppendUtf8(std::string_view utf8, int line, int column, CellLine& out, bool unit) {
    std::vector<UnmappedRun> runs;
    std::string bytes = MapToCp437(utf8, &runs);
    for (const UnmappedRun& r : runs) ReportUnmapped(line, column + CharactersBefore(utf8, r.offset), r);
    out.reserve(out.size() + bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
      out.push_back(Cell{bytes[i], unit, 0, line, column + static_cast<int>(std::min<size_t>(i, 2000))});
  }

  void AppendText(cmark_node* n, std::string_view utf8, CellLine& out, bool unit) {
    int line, column;
    Where(n, line, column);
    AppendUtf8(utf8, line, column, out, unit);
  }

  static int CharactersBefore(std::string_view utf8, size_t offset) {
    int n = 0;
    for (size_t i = 0; i < offset && i < utf8.size(); ++i) n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    return n;
  }

  void ReportUnmapped(int line, int column, const UnmappedRun& r) {
    // The parser put U+FFFD for each byte that was not UTF-8; those were
    // reported with the source's lines.  Any other U+FFFD is a character
    // like another.
    bool replacements = r.text.size() % 3 == 0;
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

  void AppendBytes(std::string_view bytes, int line, int column, CellLine& out, bool unit) {
    for (char b : bytes) out.push_back(Cell{b, unit, 0, line, column});
  }

  // ---- inlines ----

  struct Inline {
    std::vector<CellLine> segments{1};  // split at hard line breaks
    bool inLink = false;                 // a link's text: no nested links
    // An <a href> of inline HTML: where its text begins, and where it leads.
    struct OpenLink {
      size_t segment, at;
      std::string href;
      int line, column;
    };
    std::vector<OpenLink> openLinks;
    int supDepth = 0;
  };

  void Inlines(cmark_node* parent, Inline& in, int depth) {
    for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) InlineNode(c, in, depth + 1);
  }

  void InlineNode(cmark_node* n, Inline& in, int depth) {
    if (depth > kMaxDepth) {
      if (!depthReported_) {
        int line, column;
        Where(n, line, column);
        book_.Error(source_, line, column, "the text is nested more than " + std::to_string(kMaxDepth) + " deep");
        depthReported_ = true;
      }
      return;
    }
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
        if (in.inLink) return Inlines(n, in, depth);
        return Link(n, in, depth);
      default:
        return Inlines(n, in, depth);
    }
  }

  void AppendSpace(cmark_node* n, CellLine& out, bool unit) {
    int line, column;
    Where(n, line, column);
    out.push_back(Cell{' ', unit, 0, line, column});
  }

  // Inline HTML comes tag by tag: a <br> breaks the line, <sup> shows "^",
  // <a href> ... </a> is a link, a comment may give keywords; any other tag
  // shows nothing and its text shows.
  void InlineHtml(cmark_node* n, Inline& in) {
    std::string_view html = cmark_node_get_literal(n);
    std::vector<std::string> keywords;
    bool comment = false;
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
        in.openLinks.push_back({in.segments.size() - 1, in.segments.back().size(), *href, line, column});
      } else if (tag.closing && !in.openLinks.empty()) {
        Inline::OpenLink open = in.openLinks.back();
        in.openLinks.pop_back();
        if (open.segment + 1 != in.segments.size()) return;  // a line break inside: the text alone
        CellLine& out = in.segments.back();
        CellLine text(out.begin() + static_cast<long>(open.at), out.end());
        out.resize(open.at);
        LinkCells(planner_.Plan(open.href, false, open.line, open.column), text, open.href, open.line,
                  open.column, out);
      }
    } else if (IsHtmlBlock(tag.name) || tag.name == "li" || tag.name == "tr") {
      AppendBytes(" ", line, column, in.segments.back(), in.inLink);
    }
  }

  void NoteReference(cmark_node* n, Inline& in) {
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
    if (in.inLink) {
      AppendBytes(mark, line, column, out, true);
      return;
    }
    out.push_back(Cell{bookformat::kLinkStart, true, id, line, column});
    AppendBytes(mark, line, column, out, true);
    out.push_back(Cell{bookformat::kLinkEnd, true, 0, line, column});
  }

  void Link(cmark_node* n, Inline& in, int depth) {
    const bool image = cmark_node_get_type(n) == CMARK_NODE_IMAGE;
    int line, column;
    Where(n, line, column);
    const std::string url = cmark_node_get_url(n) ? cmark_node_get_url(n) : "";
    LinkPlan plan = planner_.Plan(url, image, line, column);
    CellLine text;
    {
      Inline inner;
      inner.inLink = plan.kind == LinkPlan::kTarget;
      Inlines(n, inner, depth);
      for (CellLine& s : inner.segments) text.insert(text.end(), s.begin(), s.end());
    }
    LinkCells(plan, text, url, line, column, in.segments.back());
  }

  // A planned link's cells: a target's link marks around its text (its own
  // text when the link has none), an address's text and its number.
  void LinkCells(const LinkPlan& plan, CellLine text, const std::string& url, int line, int column, CellLine& out) {
    if (plan.kind == LinkPlan::kText) {
      out.insert(out.end(), text.begin(), text.end());
      return;
    }
    if (plan.kind == LinkPlan::kReference) {
      for (Cell& c : text) c.inUnit = false;
      const std::string shown = host::Trim(CellBytes(text));
      // An autolink shows its address already.
      const std::string address = MapToCp437(url, nullptr);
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
      for (Cell& c : text) c.inUnit = false;
      std::vector<Diagnostic> none;
      pieces = Reflow({BreakLongWords(text, static_cast<int>(room))}, static_cast<int>(room), none, false);
    }
    for (size_t p = 0; p < pieces.size(); ++p) {
      if (p > 0) out.push_back(Cell{' ', false, 0, line, column});
      out.push_back(Cell{bookformat::kLinkStart, true, plan.id, line, column});
      for (Cell c : pieces[p]) {
        c.inUnit = true;
        out.push_back(c);
      }
      out.push_back(Cell{bookformat::kLinkEnd, true, 0, line, column});
    }
  }

  // ---- keywords ----

  void QueueKeywords(cmark_node* n, const std::vector<std::string>& keywords) {
    int line, column;
    Where(n, line, column);
    for (const std::string& k : keywords) pendingKeywords_.push_back({Cp437Trimmed(k), line, column});
  }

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

  static constexpr int kMaxDepth = 200;

  void Children(cmark_node* parent, int depth) {
    for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) Block(c, depth + 1);
  }

  // Blocks nest as deep as the source says, up to kMaxDepth: deeper ones
  // are an error at their place (the walk is recursive, and the stack is
  // not without end).
  bool TooDeep(cmark_node* n, int depth) {
    if (depth <= kMaxDepth) return false;
    if (!depthReported_) {
      int line, column;
      Where(n, line, column);
      book_.Error(source_, line, column, "the blocks are nested more than " + std::to_string(kMaxDepth) + " deep");
      depthReported_ = true;
    }
    return true;
  }

  void Block(cmark_node* n, int depth) {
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
    Inline in;
    Inlines(n, in, depth);
    Segments(n, in.segments);
  }

  void Heading(cmark_node* n, int depth) {
    const int level = cmark_node_get_heading_level(n);
    if (!lines_.Nested() && (book_.options.moduleLevel == 0 || level <= book_.options.moduleLevel)) EndSection();
    Inline in;
    Inlines(n, in, depth);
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
    lines_.Heading(cells, level, id == doc_.headingIds.end() ? 0 : id->second, At(n));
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
      AppendUtf8(expanded, at, FirstColumnOf(at, l, column), cells, false);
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
    AppendBytes(std::string(static_cast<size_t>(lines_.Room()), '\xC4'), line, column, cells, false);
    lines_.Line(cells, At(n), true);
    EndBlock();
  }

  void Quote(cmark_node* n, int depth) {
    lines_.BeginBlock();
    lines_.Push("\xB3 ", "\xB3 ");
    Children(n, depth);
    lines_.Pop();
    lines_.SetParting(true);
  }

  void List(cmark_node* n, int depth) {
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
  void Items(cmark_node* item, bool tight, int depth) {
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
    for (int c = 0; c < t.columns; ++c) t.align.push_back(align ? static_cast<char>(align[c]) : 0);
    Where(table, t.line, t.column);
    for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row)) {
      t.rows.emplace_back(static_cast<size_t>(t.columns));
      t.header.push_back(MarkdownDocument::TypeName(row) == "table_header");
      int line, column;
      Where(row, line, column);
      t.rowLines.push_back(line);
      int c = 0;
      for (cmark_node* cell = cmark_node_first_child(row); cell && c < t.columns; cell = cmark_node_next(cell), ++c) {
        Inline in;
        Inlines(cell, in, depth + 1);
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

  void Html(cmark_node* n, int depth) {
    std::string_view html = cmark_node_get_literal(n);
    std::vector<std::string> keywords;
    bool comment = false;
    if (ReadComment(html, keywords, comment)) {
      // A comment shows nothing; keywords go in at its place.
      QueueKeywords(n, keywords);
      FlushKeywords();
      return;
    }
    int line, column;
    Where(n, line, column);
    HtmlNode root = ParseHtmlFragment(html, kMaxDepth - depth);
    Inline in;
    HtmlChildren(n, root, line, in, depth);
    HtmlFlush(n, in);
  }

  // The paragraph the inline HTML gathered so far, if it shows anything.
  void HtmlFlush(cmark_node* n, Inline& in) {
    bool any = false;
    for (CellLine& s : in.segments) {
      TrimCells(s);
      any |= !s.empty();
    }
    if (any) {
      while (!in.segments.empty() && in.segments.back().empty()) in.segments.pop_back();
      Segments(n, in.segments);
    }
    in = Inline{};
  }

  void HtmlChildren(cmark_node* n, const HtmlNode& e, int base, Inline& in, int depth) {
    for (const HtmlNode& c : e.children) HtmlElement(n, c, base, in, depth + 1);
  }

  // HTML text: white space of any kind is one blank.
  void HtmlText(const std::string& text, int line, Inline& in) {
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
    AppendUtf8(collapsed, line, 1, in.segments.back(), in.inLink);
  }

  void HtmlElement(cmark_node* n, const HtmlNode& e, int base, Inline& in, int depth) {
    const int line = base + std::max(0, e.line - 1);
    if (e.name.empty()) return HtmlText(e.text, line, in);
    const std::string& name = e.name;
    if (IsHtmlHidden(name)) return;
    if (name == "br") {
      if (in.inLink)
        AppendBytes(" ", line, 1, in.segments.back(), true);
      else
        in.segments.emplace_back();
      return;
    }
    if (name == "sup") {
      AppendBytes("^", line, 1, in.segments.back(), in.inLink);
      return HtmlChildren(n, e, base, in, depth);
    }
    if (name == "img") {
      if (const std::string* alt = e.Attribute("alt")) AppendUtf8(*alt, line, 1, in.segments.back(), in.inLink);
      return;
    }
    if (name == "input") {
      const std::string* type = e.Attribute("type");
      if (type && *type == "checkbox") AppendBytes(e.Attribute("checked") ? "[x] " : "[ ] ", line, 1, in.segments.back(), in.inLink);
      return;
    }
    if (name == "a" && !in.inLink) {
      const std::string* href = e.Attribute("href");
      if (!href || href->empty()) return HtmlChildren(n, e, base, in, depth);
      LinkPlan plan = planner_.Plan(*href, false, line, 1);
      Inline inner;
      inner.inLink = plan.kind == LinkPlan::kTarget;
      HtmlChildren(n, e, base, inner, depth);
      CellLine text;
      JoinSegments(inner.segments, text);
      return LinkCells(plan, text, *href, line, 1, in.segments.back());
    }
    if (in.inLink) return HtmlChildren(n, e, base, in, depth);
    if (name == "hr") {
      HtmlFlush(n, in);
      return Rule(n);
    }
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      HtmlFlush(n, in);
      Inline text;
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
      Inline inner;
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

  static void HtmlPlainText(const HtmlNode& e, std::string& out) {
    if (e.name.empty()) out += e.text;
    if (e.name == "br") out += '\n';
    for (const HtmlNode& c : e.children) HtmlPlainText(c, out);
  }

  void HtmlList(cmark_node* n, const HtmlNode& e, int base, int depth) {
    lines_.BeginBlock();
    const bool ordered = e.name == "ol";
    int number = 1;
    if (const std::string* start = e.Attribute("start")) number = std::max(0, std::atoi(start->c_str()));
    for (const HtmlNode& item : e.children) {
      if (item.name != "li") {
        Inline stray;
        HtmlElement(n, item, base, stray, depth + 1);
        HtmlFlush(n, stray);
        continue;
      }
      std::string marker = ordered ? std::to_string(number++) + ". " : (listDepth_ % 2 == 0 ? "\xF9 " : "- ");
      lines_.Push(marker, std::string(marker.size(), ' '));
      ++listDepth_;
      Inline in;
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
  void HtmlRows(const HtmlNode& e, bool inHead, std::vector<std::pair<const HtmlNode*, bool>>& rows) {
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

  void HtmlTable(cmark_node* n, const HtmlNode& e, int base, int depth) {
    std::vector<std::pair<const HtmlNode*, bool>> rows;
    HtmlRows(e, false, rows);
    // A caption stands above the table.
    for (const HtmlNode& c : e.children)
      if (c.name == "caption") {
        Inline in;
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
        Inline in;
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

  void EndSection() {
    if (planner_.ListEmpty()) return;
    const bool restart = book_.options.moduleLevel != 0;
    FlushIncludes();
    lines_.BeginBlock();
    CellLine rule;
    AppendBytes(std::string(10, '\xC4'), 0, 0, rule, false);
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
          AppendUtf8(e.address, 0, 0, cells, false);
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

  struct Keyword {
    std::string text;  // code page 437
    int line, column;
  };

  BookContext& book_;
  size_t source_;
  SourceWork& work_;
  MarkdownDocument& doc_;
  const BookSource& src_;
  LinkPlanner planner_;
  LineWriter lines_;
  bool depthReported_ = false;
  int listDepth_ = 0;
  std::vector<Keyword> pendingKeywords_;
};

}  // namespace

void EmitMarkdownRecords(BookContext& book, size_t source) {
  MarkdownDocument& doc = *book.work[source].markdown;
  doc.Reparse();
  MarkdownWriter(book, source).Run();
  doc.ReleaseTree();
}

}  // namespace zdkobj
