#include "tools/zdkobj/markdown_source.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <memory>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/github_anchor.h"
#include "tools/zdkobj/includes.h"
#include "tools/zdkobj/markdown_document.h"
#include "tools/zdkobj/md_charmap.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

using bookformat::ObjectRecord;

constexpr int kCodeIndent = 4;
constexpr int kLeastRoom = 10;  // a deeply nested paragraph still gets this much
constexpr size_t kMaxAboutLines = 3, kAboutWidth = 72;

// Every node of the tree in document order, entering each before its children.
template <class Visit>
void Walk(cmark_node* root, Visit visit) {
  cmark_iter* it = cmark_iter_new(root);
  cmark_event_type ev;
  while ((ev = cmark_iter_next(it)) != CMARK_EVENT_DONE)
    if (ev == CMARK_EVENT_ENTER) visit(cmark_iter_get_node(it));
  cmark_iter_free(it);
}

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

bool EndsWithIgnoringCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && StartsWithIgnoringCase(s.substr(s.size() - tail.size()), tail);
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

bool HasScheme(std::string_view url) {
  if (url.substr(0, 2) == "//") return true;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return colon > 1;  // "C:" is a drive, not a scheme
}

}  // namespace

void CollectMarkdownTargets(BookContext& book, size_t source) {
  SourceWork& work = book.work[source];
  auto doc = std::make_shared<MarkdownDocument>(work.source->bytes, work.lines);
  work.markdown = doc;
  AnchorSet anchors;
  Walk(doc->Root(), [&](cmark_node* n) {
    if (cmark_node_get_type(n) != CMARK_NODE_HEADING) return;
    int line = 0, column = 0;
    doc->Position(n, line, column);
    const std::string text = MarkdownDocument::PlainText(n);
    const std::string anchor = anchors.Add(text);
    const int16_t id = book.NewTargetId(source, line, column);
    BookTargets::Target target{id, line, Cp437Trimmed(text)};
    doc->headingIds[n] = id;
    // A heading of only signs has no anchor; it is still a heading.
    if (!anchor.empty()) book.targets.Define(source, anchor, target);
    book.targets.SetFirstHeading(source, target);
    if (cmark_node_get_heading_level(n) == 1 && doc->firstTitleHeading.empty())
      doc->firstTitleHeading = target.text;
  });
}

namespace {

// The records of one Markdown source, block by block; the first source of
// the book, when it is Markdown, begins with the book's title.
class MarkdownWriter {
 public:
  MarkdownWriter(BookContext& book, size_t source)
      : book_(book),
        source_(source),
        work_(book.work[source]),
        doc_(*work_.markdown),
        src_(*work_.source) {}

  void Run() {
    if (source_ == 0) TitleAndAbout();
    Children(doc_.Root());
  }

 private:
  struct Prefix {
    std::string first, rest;  // code page 437
    bool used = false;
  };

  // ---- positions and messages ----

  void Where(cmark_node* n, int& line, int& column) const { doc_.Position(n, line, column); }

  void Warn(cmark_node* n, const std::string& message) {
    int line, column;
    Where(n, line, column);
    book_.Warn(source_, line, column, message);
  }

  // ---- text into cells ----

  // The text of a text node (or any literal) as cells; characters without a
  // code page 437 form are reported at their place.
  void AppendText(cmark_node* n, std::string_view utf8, CellLine& out, bool unit) {
    int line, column;
    Where(n, line, column);
    std::vector<UnmappedRun> runs;
    std::string bytes = MapToCp437(utf8, &runs);
    for (const UnmappedRun& r : runs) ReportUnmapped(line, column + CharactersBefore(utf8, r.offset), r);
    for (size_t i = 0; i < bytes.size(); ++i)
      out.push_back(Cell{bytes[i], unit, 0, line, column + static_cast<int>(std::min<size_t>(i, 2000))});
  }

  static int CharactersBefore(std::string_view utf8, size_t offset) {
    int n = 0;
    for (size_t i = 0; i < offset && i < utf8.size(); ++i) n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    return n;
  }

  void ReportUnmapped(int line, int column, const UnmappedRun& r) {
    // The parser has put U+FFFD for each byte that was not UTF-8.
    bool malformed = true;
    for (size_t i = 0; i + 3 <= r.text.size() && malformed; i += 3) malformed = r.text.compare(i, 3, "\xEF\xBF\xBD") == 0;
    if (malformed && r.text.size() % 3 == 0) {
      if (book_.options.strict)
        book_.Error(source_, line, column, "the line is not valid UTF-8 here");
      else
        book_.Warn(source_, line, column, "the line is not valid UTF-8 here; the book shows ?");
      return;
    }
    const bool one = r.count == 1;
    std::string what = one ? "the character " + r.text + " has" : std::to_string(r.count) + " characters (" + r.text + ") have";
    if (book_.options.strict)
      book_.Error(source_, line, column, what + " no code page 437 form");
    else
      book_.Warn(source_, line, column, what + " no code page 437 form and show" + (one ? "s" : "") + " as ?");
  }

  void AppendBytes(std::string_view bytes, int line, int column, CellLine& out, bool unit) {
    for (char b : bytes) out.push_back(Cell{b, unit, 0, line, column});
  }

  // ---- inlines ----

  struct Inline {
    std::vector<CellLine> segments{1};  // split at hard line breaks
    bool inLink = false;                 // a link's text: no nested links
  };

  void Inlines(cmark_node* parent, Inline& in) {
    for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) InlineNode(c, in);
  }

  void InlineNode(cmark_node* n, Inline& in) {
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
      case CMARK_NODE_HTML_INLINE: {
        std::string_view html = cmark_node_get_literal(n);
        std::string tag(TrimWhite(html));
        if (!in.inLink && (StartsWithIgnoringCase(tag, "<br>") || StartsWithIgnoringCase(tag, "<br/>") ||
                           StartsWithIgnoringCase(tag, "<br />"))) {
          in.segments.emplace_back();
          return;
        }
        std::vector<std::string> keywords;
        bool comment = false;
        if (ReadComment(html, keywords, comment)) QueueKeywords(n, keywords);
        return;  // other tags show nothing, their text does
      }
      case CMARK_NODE_LINK:
      case CMARK_NODE_IMAGE:
        if (in.inLink) {
          Inlines(n, in);
          return;
        }
        Link(n, in);
        return;
      default:
        Inlines(n, in);
        return;
    }
  }

  void AppendSpace(cmark_node* n, CellLine& out, bool unit) {
    int line, column;
    Where(n, line, column);
    out.push_back(Cell{' ', unit, 0, line, column});
  }

  // What a link leads to.
  struct Plan {
    enum Kind { kTarget, kText } kind = kText;
    int16_t id = 0;
    std::string shows;     // a target's own text, code page 437
    std::string address;   // shown after the text, UTF-8; "" for none
  };

  Plan PlanLink(cmark_node* n, bool image) {
    Plan p;
    const std::string url = cmark_node_get_url(n) ? cmark_node_get_url(n) : "";
    int line, column;
    Where(n, line, column);
    if (url.empty()) return p;
    if (url[0] == '#') {
      std::string anchor = PercentDecoded(std::string_view(url).substr(1));
      LinkResolution r = book_.targets.ResolveIn(source_, anchor, "");
      if (!r.target) {
        book_.Error(source_, line, column, AnchorProblem(r.problem, anchor, src_.name));
        return p;
      }
      p.kind = Plan::kTarget;
      p.id = r.target->id;
      p.shows = r.target->text;
      return p;
    }
    p.address = url;
    if (HasScheme(url)) return p;
    std::string path = url, fragment;
    if (size_t hash = url.find('#'); hash != std::string::npos) {
      path = url.substr(0, hash);
      fragment = url.substr(hash + 1);
    }
    path = PercentDecoded(path);
    fragment = PercentDecoded(fragment);
    if (auto other = book_.targets.FindSource(source_, path)) {
      LinkResolution r = book_.targets.ResolveIn(*other, fragment, path);
      if (!r.target) {
        book_.Error(source_, line, column, AnchorProblem(r.problem, fragment, path));
        return p;
      }
      p.kind = Plan::kTarget;
      p.id = r.target->id;
      p.shows = r.target->text;
      p.address.clear();
      return p;
    }
    if (IsPictureName(path) && fragment.empty()) return Picture(n, path, p);
    if (image) {
      Warn(n, "the picture " + url + " is not a PNG, JPEG or PCX file, so the book shows its address");
      return p;
    }
    if (EndsWithIgnoringCase(path, ".md") || EndsWithIgnoringCase(path, ".markdown"))
      Warn(n, "the link leads to " + path + ", which is not one of the book's sources, so the book shows its address");
    return p;
  }

  static std::string AnchorProblem(const std::string& problem, const std::string& anchor, const std::string& file) {
    if (problem.rfind("unknown link name", 0) != 0) return problem;
    std::string hint;
    if (size_t mean = problem.find("; did you mean \""); mean != std::string::npos)
      hint = "; did you mean \"#" + problem.substr(mean + 16);
    return "no heading in " + file + " has the anchor \"#" + anchor + "\"" + hint;
  }

  Plan Picture(cmark_node* n, const std::string& path, Plan p) {
    int line, column;
    Where(n, line, column);
    IncludeRegistry::Placed placed = book_.includes.Place(
        source_, src_.path.empty() ? src_.name : src_.path, src_.name, path, true, line, column);
    if (!placed.problem.empty()) {
      book_.Error(source_, line, column, placed.problem);
      return p;
    }
    int16_t id = placed.targetId;
    if (placed.first) {
      id = book_.NewTargetId(source_, line, column);
      if (id == 0) return p;
      book_.includes.SetTargetId(id);
      ObjectRecord include;
      include.text = "#INCLUDE " + MapToCp437(placed.includeName, nullptr);
      include.targetId = id;
      if (include.text.size() > static_cast<size_t>(kMaxLineBytes)) {
        book_.Error(source_, line, column,
                    "the #INCLUDE line for " + placed.includeName + " would be " + std::to_string(include.text.size()) +
                        " bytes long; an object line holds 98");
        return p;
      }
      pendingIncludes_.push_back(include);
    }
    p.kind = Plan::kTarget;
    p.id = id;
    p.shows = MapToCp437(path, nullptr);
    p.address.clear();
    return p;
  }

  void Link(cmark_node* n, Inline& in) {
    const bool image = cmark_node_get_type(n) == CMARK_NODE_IMAGE;
    Plan plan = PlanLink(n, image);
    int line, column;
    Where(n, line, column);
    CellLine text;
    {
      Inline inner;
      inner.inLink = plan.kind == Plan::kTarget;
      Inlines(n, inner);
      for (CellLine& s : inner.segments) text.insert(text.end(), s.begin(), s.end());
    }
    CellLine& out = in.segments.back();
    if (plan.kind == Plan::kText) {
      out.insert(out.end(), text.begin(), text.end());
      // An autolink shows its address already.
      std::string shown = CellBytes(text);
      const std::string address = plan.address;
      if (address.empty() || MapToCp437(address, nullptr) == shown ||
          "mailto:" + shown == MapToCp437(address, nullptr))
        return;
      if (!text.empty()) AppendBytes(" (", line, column, out, false);
      AppendText(n, address, out, false);
      if (!text.empty()) AppendBytes(")", line, column, out, false);
      return;
    }
    if (host::Trim(CellBytes(text)).empty()) {
      text.clear();
      AppendBytes(plan.shows.empty() ? std::string("?") : plan.shows, line, column, text, true);
    }
    // A link's text stays on one line, which holds 98 bytes.
    const size_t room = static_cast<size_t>(LineRoom()) - 2;
    if (text.size() > room) {
      text.resize(room - 3);
      AppendBytes("...", line, column, text, true);
      Warn(n, "the link's text is longer than a line and is cut");
    }
    out.push_back(Cell{bookformat::kLinkStart, true, plan.id, line, column});
    for (Cell c : text) {
      c.inUnit = true;
      out.push_back(c);
    }
    out.push_back(Cell{bookformat::kLinkEnd, true, 0, line, column});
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
    for (const ObjectRecord& r : pendingIncludes_) book_.Put(r);
    pendingIncludes_.clear();
  }

  // ---- lines ----

  int PrefixWidth() const {
    int w = 0;
    for (const Prefix& p : prefixes_) w += static_cast<int>(std::max(p.first.size(), p.rest.size()));
    return w;
  }
  int LineRoom() const { return std::max(kLeastRoom, book_.options.width - PrefixWidth()); }

  // Before a block that shows: the empty line that parts it from the one before.
  void BeginBlock() {
    if (needBlank_) {
      // An empty line shows the bars of the quotes it stands in, and no
      // list marker.
      std::string prefix;
      for (const Prefix& p : prefixes_) prefix += p.rest;
      prefix = host::RTrim(prefix);
      CellLine cells;
      AppendBytes(prefix, 0, 0, cells, false);
      book_.PutText(source_, cells.data(), cells.size(), 0, 0, "a Markdown line");
    }
    needBlank_ = false;
  }
  void EndBlock() {
    FlushKeywords();
    needBlank_ = true;
  }

  // A line behind the current prefixes.  kept: written as it stands (too long
  // a line is cut, with a warning); otherwise it was filled to fit.
  void PutLine(cmark_node* n, const CellLine& content, bool kept) {
    CellLine cells;
    int line = content.empty() ? 0 : content[0].line, column = content.empty() ? 0 : content[0].column;
    if (line == 0 && n) Where(n, line, column);
    for (Prefix& p : prefixes_) {
      AppendBytes(p.used ? p.rest : p.first, line, column, cells, false);
      p.used = true;
    }
    cells.insert(cells.end(), content.begin(), content.end());
    while (!cells.empty() && cells.back().byte == ' ' && !cells.back().inUnit) cells.pop_back();
    // The builder would take a line beginning with # for a directive, the
    // reader one beginning with ↑ for a heading.
    if (!cells.empty() && CannotBeginTextLine(cells[0].byte)) cells.insert(cells.begin(), Cell{' ', false, 0, line, column});
    if (kept) FitKept(n, cells, line, column);
    book_.PutText(source_, cells.data(), cells.size(), 0, 0, "a Markdown line");
  }

  // A kept line within an object line's limits: links after the eighth
  // lose their marks, and bytes after the 98th go, each with a warning.
  void FitKept(cmark_node* n, CellLine& cells, int line, int column) {
    int links = 0;
    bool dropped = false;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].byte != bookformat::kLinkStart || ++links <= kMaxLinksPerLine) continue;
      size_t end = i + 1;
      while (end < cells.size() && cells[end].byte != bookformat::kLinkEnd) ++end;
      if (end < cells.size()) cells.erase(cells.begin() + static_cast<long>(end));
      cells.erase(cells.begin() + static_cast<long>(i));
      --i;
      dropped = true;
    }
    if (dropped) book_.Warn(source_, line, column, "a line holds at most 8 links; the others show as text");
    if (cells.size() <= static_cast<size_t>(kMaxLineBytes)) return;
    const size_t was = cells.size();
    cells.resize(kMaxLineBytes);
    // A link cut in two loses its start mark.
    for (size_t i = cells.size(); i-- > 0;) {
      if (cells[i].byte == bookformat::kLinkEnd) break;
      if (cells[i].byte == bookformat::kLinkStart) {
        cells.erase(cells.begin() + static_cast<long>(i));
        break;
      }
    }
    int l = line, c = column;
    if (n) Where(n, l, c);
    book_.Warn(source_, l, c,
               "the line is " + std::to_string(was) + " bytes long and an object line holds 98: the rest is cut");
  }

  // Cells filled into lines of the room left by the prefixes.
  void Fill(cmark_node* n, const CellLine& cells) {
    CellLine broken = BreakLongWords(cells, LineRoom());
    std::vector<Diagnostic> lost;  // none can arise: every word now fits
    filler_.AddLine(broken);
    filler_.Fill(LineRoom(), lost, [&](const Cell* c, size_t count) { PutLine(n, CellLine(c, c + count), false); });
    for (Diagnostic& d : lost) book_.Error(source_, d.line, d.column, d.message);
  }

  // A word wider than the room (a long address, say) is broken where the
  // room ends, and a word of more than 8 links before its ninth.
  static CellLine BreakLongWords(const CellLine& cells, int room) {
    CellLine out;
    out.reserve(cells.size());
    int run = 0, links = 0;
    for (const Cell& c : cells) {
      const bool blank = c.byte == ' ' && !c.inUnit;
      if (blank) {
        run = 0;
        links = 0;
        out.push_back(c);
        continue;
      }
      if (c.byte == bookformat::kLinkStart && ++links > kMaxLinksPerLine) {
        out.push_back(Cell{' ', false, 0, c.line, c.column});
        run = 0;
        links = 1;
      }
      if (!c.inUnit && run >= room) {
        out.push_back(Cell{' ', false, 0, c.line, c.column});
        run = 0;
      }
      out.push_back(c);
      ++run;
    }
    return out;
  }

  // ---- blocks ----

  void Children(cmark_node* parent) {
    for (cmark_node* c = cmark_node_first_child(parent); c; c = cmark_node_next(c)) Block(c);
  }

  void Block(cmark_node* n) {
    std::string_view type = MarkdownDocument::TypeName(n);
    if (type == "table") return Table(n);
    switch (cmark_node_get_type(n)) {
      case CMARK_NODE_PARAGRAPH: return Paragraph(n);
      case CMARK_NODE_HEADING: return Heading(n);
      case CMARK_NODE_CODE_BLOCK: return Code(n, cmark_node_get_literal(n));
      case CMARK_NODE_HTML_BLOCK: return Html(n);
      case CMARK_NODE_THEMATIC_BREAK: return Rule(n);
      case CMARK_NODE_BLOCK_QUOTE: return Quote(n);
      case CMARK_NODE_LIST: return List(n);
      default: return Children(n);
    }
  }

  void Paragraph(cmark_node* n) {
    Inline in;
    Inlines(n, in);
    FlushIncludes();
    BeginBlock();
    for (const CellLine& segment : in.segments) {
      if (segment.empty() && in.segments.size() > 1) {
        PutLine(n, {}, false);
        continue;
      }
      Fill(n, segment);
    }
    EndBlock();
  }

  void Heading(cmark_node* n) {
    Inline in;
    Inlines(n, in);
    FlushIncludes();
    CellLine cells;
    for (CellLine& s : in.segments) {
      if (!cells.empty()) cells.push_back(Cell{' ', false, 0, s.empty() ? 0 : s[0].line, s.empty() ? 0 : s[0].column});
      cells.insert(cells.end(), s.begin(), s.end());
    }
    while (!cells.empty() && cells[0].byte == ' ' && !cells[0].inUnit) cells.erase(cells.begin());
    while (!cells.empty() && cells.back().byte == ' ' && !cells.back().inUnit) cells.pop_back();
    int line, column;
    Where(n, line, column);
    if (!cells.empty() && cells[0].byte == '#') cells.insert(cells.begin(), Cell{' ', false, 0, line, column});
    FitKept(n, cells, line, column);
    BeginBlock();
    const int level = cmark_node_get_heading_level(n);
    auto id = doc_.headingIds.find(n);
    book_.PutText(source_, cells.data(), cells.size(), level, id == doc_.headingIds.end() ? 0 : id->second,
                  "a heading");
    if (book_.options.headingKeywords == HeadingKeywords::kLevels1And2 && level <= 2) {
      std::string text = zdkobj::PlainText(CellBytes(cells));
      if (!text.empty()) pendingKeywords_.push_back({text, line, column});
    }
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
    int at = line + (fenced ? 1 : 0);
    BeginBlock();
    prefixes_.push_back({std::string(kCodeIndent, ' '), std::string(kCodeIndent, ' '), false});
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < literal.size()) {
      size_t nl = literal.find('\n', start);
      if (nl == std::string_view::npos) nl = literal.size();
      lines.push_back(literal.substr(start, nl - start));
      start = nl + 1;
    }
    for (std::string_view l : lines) {
      std::string expanded;
      int shown = 0;
      size_t i = 0;
      while (i < l.size()) {
        // Tabs to the next multiple of 8, as the kit's sources have them.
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
      std::vector<UnmappedRun> runs;
      std::string bytes = MapToCp437(expanded, &runs);
      const int firstColumn = FirstColumnOf(at, l, column);
      for (const UnmappedRun& r : runs) ReportUnmapped(at, firstColumn + CharactersBefore(expanded, r.offset), r);
      for (size_t k = 0; k < bytes.size(); ++k)
        cells.push_back(Cell{bytes[k], false, 0, at, firstColumn + static_cast<int>(std::min<size_t>(k, 2000))});
      PutLine(n, cells, true);
      ++at;
    }
    prefixes_.pop_back();
    EndBlock();
  }

  // The column where a code line's text stands in the source: found in the
  // source line, else the block's own column.
  int FirstColumnOf(int line, std::string_view text, int fallback) const {
    if (line < 1 || static_cast<size_t>(line) > work_.lines.size() || text.empty()) return fallback;
    std::string_view source = work_.lines[static_cast<size_t>(line) - 1];
    size_t at = source.find(text);
    return at == std::string_view::npos ? fallback : doc_.CharacterColumn(line, static_cast<int>(at) + 1);
  }

  void Html(cmark_node* n) {
    std::string_view html = cmark_node_get_literal(n);
    std::vector<std::string> keywords;
    bool comment = false;
    if (ReadComment(html, keywords, comment)) {
      // A comment shows nothing; keywords go in at its place.
      QueueKeywords(n, keywords);
      FlushKeywords();
      return;
    }
    std::string_view trimmed = html;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.remove_suffix(1);
    Code(n, trimmed);
  }

  void Rule(cmark_node* n) {
    BeginBlock();
    CellLine cells;
    int line, column;
    Where(n, line, column);
    AppendBytes(std::string(static_cast<size_t>(LineRoom()), '\xC4'), line, column, cells, false);
    PutLine(n, cells, true);
    EndBlock();
  }

  void Quote(cmark_node* n) {
    BeginBlock();
    prefixes_.push_back({"\xB3 ", "\xB3 ", false});
    Children(n);
    prefixes_.pop_back();
    needBlank_ = true;
  }

  void List(cmark_node* n) {
    BeginBlock();
    const bool ordered = cmark_node_get_list_type(n) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(n);
    const char delimiter = cmark_node_get_list_delim(n) == CMARK_PAREN_DELIM ? ')' : '.';
    int depth = 0;
    for (cmark_node* p = cmark_node_parent(n); p; p = cmark_node_parent(p))
      if (cmark_node_get_type(p) == CMARK_NODE_LIST) ++depth;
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
        marker = depth % 2 == 0 ? "\xF9 " : "- ";
      }
      if (!firstItem && !tight) {
        needBlank_ = true;
        BeginBlock();
      }
      needBlank_ = false;
      firstItem = false;
      prefixes_.push_back({marker, std::string(marker.size(), ' '), false});
      if (!cmark_node_first_child(item)) PutLine(item, {}, false);  // an empty item still shows its marker
      Items(item, tight);
      prefixes_.pop_back();
    }
    needBlank_ = true;
  }

  // The blocks of an item; in a tight list no empty line parts them.
  void Items(cmark_node* item, bool tight) {
    bool first = true;
    for (cmark_node* c = cmark_node_first_child(item); c; c = cmark_node_next(c)) {
      if (first || tight) needBlank_ = first ? needBlank_ : false;
      first = false;
      Block(c);
      if (tight) needBlank_ = false;
    }
  }

  void Table(cmark_node* table) {
    const int columns = std::max<int>(1, cmark_gfm_extensions_get_table_columns(table));
    const uint8_t* align = cmark_gfm_extensions_get_table_alignments(table);
    std::vector<std::vector<CellLine>> rows;
    std::vector<bool> header;
    for (cmark_node* row = cmark_node_first_child(table); row; row = cmark_node_next(row)) {
      rows.emplace_back(static_cast<size_t>(columns));
      header.push_back(MarkdownDocument::TypeName(row) == "table_header");
      int c = 0;
      for (cmark_node* cell = cmark_node_first_child(row); cell && c < columns; cell = cmark_node_next(cell), ++c) {
        Inline in;
        Inlines(cell, in);
        CellLine& into = rows.back()[static_cast<size_t>(c)];
        for (CellLine& s : in.segments) {
          if (!into.empty()) into.push_back(Cell{' ', false, 0, s.empty() ? 0 : s[0].line, 0});
          into.insert(into.end(), s.begin(), s.end());
        }
        while (!into.empty() && into.back().byte == ' ' && !into.back().inUnit) into.pop_back();
      }
    }
    std::vector<int> widths(static_cast<size_t>(columns), 1);
    for (const auto& row : rows)
      for (int c = 0; c < columns; ++c)
        widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], ShownWidth(row[static_cast<size_t>(c)]));
    FlushIncludes();
    BeginBlock();
    int line, column;
    Where(table, line, column);
    auto border = [&](char left, char fill, char cross, char right) {
      std::string s(1, left);
      for (int c = 0; c < columns; ++c) {
        s.append(static_cast<size_t>(widths[static_cast<size_t>(c)]) + 2, fill);
        s += c + 1 < columns ? cross : right;
      }
      CellLine cells;
      AppendBytes(s, line, column, cells, false);
      PutLine(table, cells, true);
    };
    border('\xDA', '\xC4', '\xC2', '\xBF');
    for (size_t r = 0; r < rows.size(); ++r) {
      CellLine cells;
      int rowLine = line + static_cast<int>(r) + (r > 0 ? 1 : 0);
      AppendBytes("\xB3", rowLine, 1, cells, false);
      for (int c = 0; c < columns; ++c) {
        const CellLine& content = rows[r][static_cast<size_t>(c)];
        const int pad = widths[static_cast<size_t>(c)] - ShownWidth(content);
        const char a = align ? static_cast<char>(align[c]) : 0;
        const int before = a == 'r' ? pad : a == 'c' ? pad / 2 : 0;
        AppendBytes(std::string(static_cast<size_t>(before) + 1, ' '), rowLine, 1, cells, false);
        cells.insert(cells.end(), content.begin(), content.end());
        AppendBytes(std::string(static_cast<size_t>(pad - before) + 1, ' '), rowLine, 1, cells, false);
        AppendBytes("\xB3", rowLine, 1, cells, false);
      }
      PutLine(table, cells, true);
      if (header[r]) border('\xC6', '\xCD', '\xD8', '\xB5');
    }
    border('\xC0', '\xC4', '\xC1', '\xD9');
    EndBlock();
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
  std::vector<Prefix> prefixes_;
  bool needBlank_ = false;
  std::vector<Keyword> pendingKeywords_;
  std::vector<ObjectRecord> pendingIncludes_;
  ParagraphFiller filler_;
};

}  // namespace

void EmitMarkdownRecords(BookContext& book, size_t source) { MarkdownWriter(book, source).Run(); }

}  // namespace zdkobj
