/*
 * Turns one HTML manual page into lines of code page 437 text. LayOutManHtml parses the page with
 * libxml2 and gives the tree to a Writer, whose Block chooses a handler for each element. Text and
 * inline elements gather in inline_ until Flush, Heading or TakeTerm takes it; Flush maps it,
 * marks references and sends the words through Paragraph and Fill to EmitText and Emit, which
 * append to page_.body. The handlers share the indent, the current section, a list term waiting
 * for its body, and atBlockStart_, which holds back blank lines. Gathered text must be flushed
 * before these change, or it takes the next block's layout.
 */
#include "tools/zdkman/man_layout.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/zdkman/man_names.h"
#include "tools/zdkobj/md_charmap.h"

namespace zdkman {

namespace {

constexpr char kMarkStart = 0x11;
constexpr char kMarkEnd = 0x10;
constexpr char kNoBreakSpace = static_cast<char>(0xFF);  // code page 437
constexpr int kMaxMarksPerLine = 8;
constexpr int kIndentStep = 4;    // an indented block, a tagged list's body
constexpr int kBulletStep = 2;    // "∙ item"
constexpr int kNumberStep = 4;    // "12. item"
constexpr int kMinTextWidth = 30;  // what nesting leaves at least
// A synopsis whose hang would pass this falls back to kIndentStep.
constexpr int kMaxHang = 24;
constexpr int kColumnGap = 2;
// Shrinking a table's columns stops here; a column that is narrower by nature keeps its own width.
constexpr int kMinColumn = 8;
constexpr int kMaxDepth = 100;

// Characters mandoc writes for roff's escapes that the general mapping
// leaves as "?": accents standing alone, angle brackets, the pieces of big
// brackets.
struct ManForm {
  const char* from;
  // One or more ASCII characters: U+2225 becomes two bars.
  const char* to;
};
constexpr ManForm kManForms[] = {
    {"\u00B4", "'"},  {"\u02DC", "~"}, {"\u02C6", "^"}, {"\u02DD", "\""}, {"\u02D8", "u"},
    {"\u27E8", "<"},  {"\u27E9", ">"}, {"\u2329", "<"}, {"\u232A", ">"},  {"\u23AA", "|"},
    {"\u239C", "|"},  {"\u239F", "|"}, {"\u23A2", "|"}, {"\u23A5", "|"},  {"\u23A7", "/"},
    {"\u23A9", "\\"}, {"\u23AB", "\\"}, {"\u23AD", "/"}, {"\u23A8", "{"}, {"\u23AC", "}"},
    {"\u2225", "||"},
};

// Copies the stretches between replaced forms; done is the end of the input already handled. Each
// form starts with a UTF-8 lead byte, so none can match in the middle of another character.
std::string WithManForms(std::string_view utf8) {
  std::string out;
  size_t done = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) continue;
    for (const ManForm& f : kManForms) {
      const size_t n = std::strlen(f.from);
      if (utf8.compare(i, n, f.from) != 0) continue;
      out.append(utf8.substr(done, i - done));
      out += f.to;
      done = i + n;
      // The loop's own ++i supplies the last step, so scanning goes on right after the form.
      i += n - 1;
      break;
    }
  }
  // A replacement leaves done at 2 or more, so 0 means that nothing was replaced.
  if (done == 0) return std::string(utf8);
  out.append(utf8.substr(done));
  return out;
}

bool Is(const xmlNode* n, const char* name) {
  return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// A missing attribute and an empty one both give an empty string. xmlGetProp returns an allocated
// copy, which has to go back through xmlFree.
std::string Attribute(xmlNode* n, const char* name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// Compares whole names between blanks, so the class "head-ltitle" does not count as "head".
bool HasClass(xmlNode* n, std::string_view cls) {
  std::string all = Attribute(n, "class");
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find(' ', at);
    if (end == std::string::npos) end = all.size();
    if (std::string_view(all).substr(at, end - at) == cls) return true;
    at = end + 1;
  }
  return false;
}

// Visits the nodes below n in document order, without recursion (a hostile
// page may nest without end); visit returns false to skip a node's children.
template <typename Visit>
void Walk(xmlNode* n, Visit visit) {
  for (xmlNode* c = n->children; c;) {
    if (visit(c) && c->type == XML_ELEMENT_NODE && c->children) {
      c = c->children;
      continue;
    }
    // With no sibling left, climbs until an ancestor has one. Reaching n ends the walk, so n's own
    // siblings are not visited.
    while (!c->next) {
      c = c->parent;
      if (!c || c == n) return;
    }
    c = c->next;
  }
}

bool IsText(const xmlNode* n) { return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE; }

// An element not listed here is inline: Block goes on into its children without ending the
// gathered text.
bool IsBlockName(const char* name) {
  static const char* const kBlocks[] = {"p",  "div", "dl", "dt", "dd", "ul",  "ol",  "li",         "table", "pre",
                                        "h1", "h2",  "h3", "h4", "h5", "h6",  "br",  "section",    "hr",    "blockquote",
                                        "tr", "td",  "th", "tbody", "thead", "head", "body", "html", "style", "script"};
  for (const char* b : kBlocks)
    if (std::strcmp(name, b) == 0) return true;
  return false;
}

// The columns text takes in the reader: a link's bounds are shown too, so
// each mark takes one (a reference that finds no page ends up narrower).
size_t VisibleLength(std::string_view s) { return s.size(); }

int Marks(std::string_view s) { return static_cast<int>(std::count(s.begin(), s.end(), kMarkStart)); }

std::string WithoutMarks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != kMarkStart && c != kMarkEnd) out += c;
  return out;
}

// Marks each reference name(section) in a word.
std::string MarkReferences(const std::string& word) {
  if (word.find(')') == std::string::npos) return word;
  std::string out;
  size_t done = 0;  // word[0, done) is in out
  // Tries each ")" as the end of a reference and looks back no further than the last one marked,
  // so marks cannot overlap. What follows a reference stays outside its marks, as the comma in
  // "ls(1),".
  for (size_t close = word.find(')'); close != std::string::npos; close = word.find(')', close + 1)) {
    size_t length = ReferenceAtEnd(std::string_view(word).substr(done, close + 1 - done), nullptr);
    if (length == 0) continue;
    size_t begin = close + 1 - length;
    out.append(word, done, begin - done);
    out += kMarkStart;
    out.append(word, begin, length);
    out += kMarkEnd;
    done = close + 1;
  }
  out.append(word, done, std::string::npos);
  return out;
}

// Splits at blanks alone. A no-break space is still 0xFF here, so it holds its two sides together
// as one word until Emit turns it into a blank.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Words filled into lines of at most width columns, the first line
// firstWidth wide; a word wider than a line is cut, losing its marks.
std::vector<std::string> Fill(const std::vector<std::string>& words, size_t firstWidth, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t shown = 0;
  int marks = 0;
  // The answer can change with the first finish(), when firstWidth gives way to width. It is at
  // least 1, so cutting a long word always moves forward.
  auto room = [&] { return std::max<size_t>(lines.empty() ? firstWidth : width, 1); };
  auto finish = [&] {
    lines.push_back(line);
    line.clear();
    shown = 0;
    marks = 0;
  };
  for (const std::string& w : words) {
    size_t length = VisibleLength(w);
    int wordMarks = Marks(w);
    // The joining blank counts: at width 10 a line of 6 columns takes a word of 3 (6 + 1 + 3 = 10)
    // but not one of 4. A line also ends before a word whose marks would take it past
    // kMaxMarksPerLine.
    if (shown > 0 && (shown + 1 + length > room() || marks + wordMarks > kMaxMarksPerLine)) finish();
    if (length > room()) {
      std::string plain = WithoutMarks(w);
      size_t at = 0;
      if (shown > 0) finish();
      while (plain.size() - at > room()) {
        line = plain.substr(at, room());
        // Must come before finish(), after which room() may give the next line's width instead of
        // the one just cut.
        at += room();
        finish();
      }
      // The rest of a cut word stays open, so the next words can join its line.
      line = plain.substr(at);
      shown = line.size();
      continue;
    }
    if (shown > 0) {
      line += ' ';
      ++shown;
    }
    line += w;
    shown += length;
    marks += wordMarks;
  }
  if (shown > 0) finish();
  return lines;
}

// Lays out a single page: the state starts fresh and Run moves the result out at the end.
class Writer {
 public:
  // The lower bound keeps width_ - kMinTextWidth from going negative, which std::clamp in Indent()
  // relies on.
  explicit Writer(int width) : width_(std::max(width, kMinTextWidth)) {}

  LaidOutPage Run(xmlNode* root) {
    Block(root);
    // Flush goes first because its text may still share a line with the waiting term;
    // EmitPendingTerm then writes a term that found no text.
    Flush();
    EmitPendingTerm();
    while (!page_.body.empty() && LastKind() == kBlankLine) {
      // A blank line is two bytes, its kind and "\n", hence two pops.
      page_.body.pop_back();
      page_.body.pop_back();
    }
    return std::move(page_);
  }

 private:
  // Block context: block elements end the text gathered so far; text and
  // inline elements add to it.
  void Block(xmlNode* n) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      AddText(reinterpret_cast<const char*>(n->content));
      return;
    }
    if (n->type != XML_ELEMENT_NODE && n->type != XML_DOCUMENT_NODE && n->type != XML_HTML_DOCUMENT_NODE) return;
    // The document node counts as a block and ends up in the last branch below, plain Children and
    // Flush.
    const char* name = n->type == XML_ELEMENT_NODE ? reinterpret_cast<const char*>(n->name) : "html";
    if (!IsBlockName(name)) {
      Children(n);
      return;
    }
    if (Is(n, "style") || Is(n, "script") || Is(n, "head")) return;
    if (Is(n, "br")) {
      // Ends the line without a blank one after it; hang_ stays as the paragraph set it.
      Flush();
      return;
    }
    Flush();
    if (Is(n, "h1") || Is(n, "h2") || Is(n, "h3") || Is(n, "h4") || Is(n, "h5") || Is(n, "h6")) {
      Heading(n);
    } else if (Is(n, "p")) {
      Separate();
      // With -1 the choice is left to Flush, which hangs the lines of a synopsis.
      hang_ = HasClass(n, "HP") ? kIndentStep : -1;
      Children(n);
      Flush();
      hang_ = -1;
    } else if (Is(n, "pre")) {
      Pre(n);
    } else if (Is(n, "dl")) {
      List(n, kIndentStep, HasClass(n, "Bl-compact"));
    } else if (Is(n, "ul") || Is(n, "ol")) {
      List(n, Is(n, "ol") ? kNumberStep : kBulletStep, HasClass(n, "Bl-compact"));
    } else if (Is(n, "table")) {
      // Tables of class head and foot are left out of the page altogether.
      if (!HasClass(n, "head") && !HasClass(n, "foot")) Table(n);
    } else if ((Is(n, "div") && (HasClass(n, "Bd-indent") || HasClass(n, "Bl-indent"))) ||
               Is(n, "blockquote") || Is(n, "dd") || Is(n, "li")) {
      // List takes the dd and li directly below it; one nested elsewhere arrives here and is just
      // indented.
      Indented(n, kIndentStep);
    } else if (Is(n, "hr")) {
      Separate();
    } else {
      Children(n);
      Flush();
    }
  }

  void Children(xmlNode* n) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    if (++depth_ > kMaxDepth) {
      // Nesting no page of mandoc's has: its text, without the structure,
      // walked without recursion.
      Walk(n, [this](xmlNode* c) {
        if (IsText(c)) AddText(reinterpret_cast<const char*>(c->content));
        return true;
      });
    } else {
      for (xmlNode* c = n->children; c; c = c->next) Block(c);
    }
    --depth_;
  }

  // Text with HTML's blanks: every run of white space one blank.
  void AddText(const char* text) {
    for (const char* p = text; *p; ++p) {
      char c = *p;
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
        // Adds no blank at the start or after another one, even across elements: "a <b> b</b>"
        // gathers as "a b".
        if (!inline_.empty() && inline_.back() != ' ') inline_ += ' ';
      } else {
        inline_ += c;
      }
    }
  }

  // The man forms go first, so that what they cover is not counted as unmapped. Each call adds to
  // page_.unmapped, so a text mapped twice would be counted twice.
  std::string Cp437(std::string_view utf8) {
    std::vector<zdkobj::UnmappedRun> unmapped;
    std::string cp = zdkobj::MapToCp437(WithManForms(utf8), &unmapped);
    for (const zdkobj::UnmappedRun& r : unmapped) page_.unmapped += static_cast<size_t>(r.count);
    return cp;
  }

  // Deep nesting stops moving right: at width 40 the limit is 10, so a third level of 4 starts at
  // 10, not 12.
  int Indent() const { return std::clamp(indent_, 0, width_ - kMinTextWidth); }

  // The gathered text as a filled paragraph at the indent.
  void Flush() {
    std::string text = std::move(inline_);
    inline_.clear();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return;
    std::string cp = Cp437(std::string_view(text).substr(start));
    // Collected before MarkReferences runs, so nameText gets no marks from it; further paragraphs
    // are joined with a blank.
    if (section_ == Section::kName) {
      if (!page_.nameText.empty()) page_.nameText += ' ';
      page_.nameText += cp;
    }
    std::vector<std::string> words = Words(cp);
    for (std::string& w : words) w = MarkReferences(w);
    int hang = hang_;
    // Later lines of a synopsis start after its first word: "frob" gives 4 + 1 = 5. A word of 24
    // columns would give 25, past kMaxHang, and gets 4 instead.
    if (hang < 0 && section_ == Section::kSynopsis && !words.empty()) {
      hang = static_cast<int>(VisibleLength(words[0])) + 1;
      if (hang > kMaxHang) hang = kIndentStep;
    }
    Paragraph(words, Indent(), std::max(hang, 0));
  }

  // The first line starts at indent and the later ones at indent + hang, so Fill is given a width
  // for each. No words means no line.
  void Paragraph(const std::vector<std::string>& words, int indent, int hang) {
    const size_t room = static_cast<size_t>(width_ - indent);
    const size_t hung = static_cast<size_t>(std::max(width_ - indent - hang, kMinTextWidth / 2));
    std::vector<std::string> lines = Fill(words, room, hung);
    for (size_t i = 0; i < lines.size(); ++i) EmitText(i == 0 ? indent : indent + hang, lines[i]);
  }

  void Heading(xmlNode* n) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    // Block has flushed the earlier text, so what inline_ gathers now is the heading's own.
    Children(n);
    std::string text = std::move(inline_);
    inline_.clear();
    std::string cp = WithoutMarks(Cp437(text));
    while (!cp.empty() && cp.back() == ' ') cp.pop_back();
    while (!cp.empty() && cp.front() == ' ') cp.erase(0, 1);
    if (cp.empty()) return;
    if (cp.size() > static_cast<size_t>(width_)) cp.resize(static_cast<size_t>(width_));
    const bool section = Is(n, "h1");
    // Other heading levels leave section_ alone, so a subsection of the synopsis still gets
    // hanging lines. The comparison is exact and case counts.
    if (section) section_ = cp == "NAME" ? Section::kName : cp == "SYNOPSIS" ? Section::kSynopsis : Section::kOther;
    // A term still waiting belongs above the heading, so it goes out before the blank line.
    EmitPendingTerm();
    if (!page_.body.empty() && LastKind() != kBlankLine) Emit(kBlankLine, "");
    Emit(section ? kSectionLine : kSubsectionLine, cp);
    // Set after Emit, which clears it; the first block below the heading then gets no blank line.
    atBlockStart_ = true;
  }

  // Lines kept as written: tabs to every 8th column, a line too wide
  // wrapped at a blank (else at the width) and continued further in.
  void Pre(xmlNode* n) {
    std::string raw;
    RawText(n, raw);
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == ' ')) raw.pop_back();
    size_t first = 0;
    while (first < raw.size() && raw[first] == '\n') ++first;
    const int indent = Indent();
    size_t at = first;
    // After the last line at is raw.size() + 1, which ends the loop. An empty block does not enter
    // it.
    while (at <= raw.size() && first < raw.size()) {
      size_t end = raw.find('\n', at);
      if (end == std::string::npos) end = raw.size();
      std::string line;
      for (char c : std::string_view(raw).substr(at, end - at)) {
        // A tab adds at least one blank: five after "abc", eight at the start of a line or at
        // column 8.
        if (c == '\t')
          do line += ' '; while (line.size() % 8 != 0);
        else
          line += c;
      }
      std::string cp = Cp437(line);
      while (!cp.empty() && cp.back() == ' ') cp.pop_back();
      Kept(cp, indent);
      at = end + 1;
    }
    atBlockStart_ = false;
  }

  void Kept(const std::string& cp, int indent) {
    const size_t room = static_cast<size_t>(width_ - indent);
    if (cp.empty()) {
      // An empty literal line is written as kTextLine, so LastKind does not take it for a
      // separator.
      EmitText(indent, "");
      return;
    }
    size_t at = 0;
    bool first = true;
    while (at < cp.size()) {
      // Continued lines start kIndentStep further in and are narrower by as much. Indent() leaves
      // room at 30 or more, so this stays positive.
      const size_t width = first ? room : room - kIndentStep;
      std::string_view rest = std::string_view(cp).substr(at);
      if (!first)
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1), ++at;
      if (rest.empty()) break;
      size_t take = rest.size();
      if (take > width) {
        take = width;
        // Looks one column past the width, since a blank there means the text before it fits
        // exactly. A blank in the first half is ignored, which avoids very short lines: at width
        // 40 one at 39 is used, one at 20 is not, and the line is cut at 40.
        size_t blank = rest.substr(0, width + 1).find_last_of(' ');
        if (blank != std::string_view::npos && blank > width / 2) take = blank;
      }
      EmitText(first ? indent : indent + kIndentStep, std::string(rest.substr(0, take)));
      at += take;
      first = false;
    }
  }

  static void RawText(xmlNode* n, std::string& out) {
    Walk(n, [&out](xmlNode* c) {
      if (IsText(c))
        out += reinterpret_cast<const char*>(c->content);
      else if (Is(c, "br"))
        out += '\n';
      return true;
    });
  }

  void Indented(xmlNode* n, int step) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    indent_ += step;
    Children(n);
    // Flushed while indent_ still holds the step; after the subtraction the last lines would land
    // at the outer indent.
    Flush();
    EmitPendingTerm();
    indent_ -= step;
  }

  // A list: each item's term (dt, or the bullet or number of li) begins the
  // item's first line when it fits before the body's indent, else stands on
  // a line of its own.
  void List(xmlNode* n, int step, bool compact) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    int number = 0;
    for (xmlNode* c = n->children; c; c = c->next) {
      if (Is(c, "dt")) {
        // Separate does nothing while a term waits, so two short dt in a row stay together without
        // a blank line.
        if (!compact) Separate();
        EmitPendingTerm();
        Children(c);
        TakeTerm(step);
      } else if (Is(c, "dd")) {
        BodyOf(c, step);
      } else if (Is(c, "li")) {
        if (!compact) Separate();
        EmitPendingTerm();
        // "12." and a blank fill the 4 columns of a numbered item; "100." needs 5, so EmitText
        // gives it a line of its own.
        std::string mark = step == kBulletStep ? std::string(1, static_cast<char>(0xF9)) : std::to_string(++number) + ".";
        pendingTerm_ = mark;
        pendingIndent_ = Indent();
        pendingStep_ = step;
        BodyOf(c, step);
      } else {
        Block(c);
      }
    }
    // Stray text is written first, then the term of a last dt that had no dd.
    Flush();
    EmitPendingTerm();
  }

  void BodyOf(xmlNode* c, int step) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    indent_ += step;
    // Keeps the body's first paragraph directly below or beside its term.
    atBlockStart_ = true;
    Children(c);
    Flush();
    EmitPendingTerm();
    indent_ -= step;
  }

  // The gathered text is a term; a short one waits for the body's first
  // line.
  void TakeTerm(int step) {
    std::string text = std::move(inline_);
    inline_.clear();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return;
    std::vector<std::string> words = Words(Cp437(std::string_view(text).substr(start)));
    for (std::string& w : words) w = MarkReferences(w);
    std::string joined;
    for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
    // A blank must follow the term, so a step of 4 leaves it 3 columns: "-a" waits for its body,
    // "--all" is written at once.
    if (VisibleLength(joined) + 1 <= static_cast<size_t>(step) && Marks(joined) <= kMaxMarksPerLine) {
      pendingTerm_ = joined;
      pendingIndent_ = Indent();
      pendingStep_ = step;
      return;
    }
    Paragraph(words, Indent(), 0);
    atBlockStart_ = true;
  }

  void EmitPendingTerm() {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    if (pendingTerm_.empty()) return;
    // Emptied before the line is written, so the term cannot go out twice.
    std::string term = std::move(pendingTerm_);
    pendingTerm_.clear();
    Emit(kTextLine, std::string(static_cast<size_t>(pendingIndent_), ' ') + term);
  }

  void Table(xmlNode* table) {
    std::vector<std::vector<std::string>> rows;
    CollectRows(table, rows);
    if (rows.empty()) return;
    Separate();
    const int indent = Indent();
    if (HasClass(table, "Nm")) {
      // A command's synopsis: the name, then its arguments hung after it.
      for (const std::vector<std::string>& row : rows) {
        std::vector<std::string> words;
        for (const std::string& cell : row)
          for (std::string& w : Words(cell)) words.push_back(MarkReferences(w));
        // Later lines start one column after the name, by the same limit as in Flush.
        int hang = row.empty() ? 0 : static_cast<int>(row[0].size()) + 1;
        Paragraph(words, indent, hang > kMaxHang ? kIndentStep : hang);
      }
      atBlockStart_ = false;
      return;
    }
    size_t columns = 0;
    for (const auto& r : rows) columns = std::max(columns, r.size());
    std::vector<size_t> natural(columns, 0), longestWord(columns, 0);
    for (const auto& r : rows)
      for (size_t c = 0; c < r.size(); ++c) {
        natural[c] = std::max(natural[c], r[c].size());
        for (const std::string& w : Words(r[c])) longestWord[c] = std::max(longestWord[c], w.size());
      }
    // What the cells can share once the gaps are taken: two columns at width 30 get 28.
    // CollectRows drops rows without cells, so columns is at least 1 here.
    const long room = width_ - indent - kColumnGap * static_cast<long>(columns - 1);
    std::vector<size_t> widths = natural;
    long total = 0;
    for (size_t w : widths) total += static_cast<long>(w);
    // Four columns at width 30 share 24, less than 4 * 8, so they become row blocks unless their
    // natural widths already fit.
    if (room < static_cast<long>(columns) * kMinColumn && total > room) {
      RowBlocks(rows, indent);
      return;
    }
    // The widest column gives up a column at a time.
    while (total > room) {
      // Shrinking the widest spares the narrow columns: cells of 4 and 49 columns sharing 28 end
      // as 4 and 24. Of equal ones the leftmost shrinks first.
      size_t widest = 0;
      for (size_t c = 1; c < columns; ++c)
        if (widths[c] > widths[widest]) widest = c;
      if (widths[widest] <= static_cast<size_t>(kMinColumn)) break;
      --widths[widest];
      --total;
    }
    if (total > room) {
      RowBlocks(rows, indent);
      return;
    }
    for (const auto& r : rows) {
      std::vector<std::vector<std::string>> cells(columns);
      // Starting at 1 gives a row of empty cells a line too.
      size_t height = 1;
      for (size_t c = 0; c < columns; ++c) {
        // A row with fewer cells than the widest row leaves the remaining columns blank.
        if (c < r.size()) {
          std::vector<std::string> words = Words(r[c]);
          for (std::string& w : words) w = MarkReferences(w);
          cells[c] = Fill(words, widths[c], widths[c]);
        }
        height = std::max(height, cells[c].size());
      }
      for (size_t l = 0; l < height; ++l) {
        std::string line(static_cast<size_t>(indent), ' ');
        size_t shown = line.size();
        for (size_t c = 0; c < columns; ++c) {
          const std::string cell = l < cells[c].size() ? cells[c][l] : std::string();
          line += cell;
          shown += VisibleLength(cell);
          if (c + 1 < columns) {
            // Fill makes no line wider than widths[c], so the subtraction cannot wrap. The last
            // column needs no padding.
            size_t target = shown + (widths[c] - VisibleLength(cell)) + kColumnGap;
            line.append(target - shown, ' ');
            shown = target;
          }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        Emit(kTextLine, line);
      }
    }
    atBlockStart_ = false;
  }

  // A table too wide for columns: each row a block, its first cell on a
  // line and the others indented below it.
  void RowBlocks(const std::vector<std::vector<std::string>>& rows, int indent) {
    for (const auto& r : rows) {
      // Sets rows apart by a blank line; clearing atBlockStart_ below lets the next row or block
      // have one too.
      Separate();
      for (size_t c = 0; c < r.size(); ++c) {
        std::vector<std::string> words = Words(r[c]);
        for (std::string& w : words) w = MarkReferences(w);
        Paragraph(words, c == 0 ? indent : indent + kIndentStep, 0);
      }
      atBlockStart_ = false;
    }
  }

  void CollectRows(xmlNode* n, std::vector<std::vector<std::string>>& rows) {
    Walk(n, [&](xmlNode* c) {
      // Skips a table lying between rows. One inside a cell is not met here, as the walk does not
      // enter a tr; CellText adds its text to the cell.
      if (Is(c, "table")) return false;
      if (!Is(c, "tr")) return true;
      std::vector<std::string> row;
      for (xmlNode* cell = c->children; cell; cell = cell->next) {
        if (!Is(cell, "td") && !Is(cell, "th")) continue;
        std::string text;
        CellText(cell, text);
        std::string cp = Cp437(text);
        while (!cp.empty() && cp.back() == ' ') cp.pop_back();
        size_t start = cp.find_first_not_of(' ');
        row.push_back(start == std::string::npos ? std::string() : cp.substr(start));
      }
      if (!row.empty()) rows.push_back(std::move(row));
      return false;
    });
  }

  // Flattens a cell to one run of text, with br as a blank. One blank may remain at either end,
  // which CollectRows trims.
  static void CellText(xmlNode* n, std::string& out) {
    Walk(n, [&out](xmlNode* c) {
      if (IsText(c)) {
        for (const char* p = reinterpret_cast<const char*>(c->content); *p; ++p) {
          char ch = *p;
          if (ch == '\n' || ch == '\t' || ch == '\r') ch = ' ';
          if (ch == ' ' && !out.empty() && out.back() == ' ') continue;
          out += ch;
        }
      } else if (Is(c, "br") && !out.empty() && out.back() != ' ') {
        out += ' ';
      }
      return true;
    });
  }

  // A blank line between blocks, none at the start of one.
  void Separate() {
    // The empty check must precede LastKind, which needs a line to read. A blank line while a term
    // waits would come out above the term.
    if (atBlockStart_ || page_.body.empty() || LastKind() == kBlankLine || !pendingTerm_.empty()) return;
    Emit(kBlankLine, "");
  }

  void EmitText(int indent, const std::string& text) {
    if (!pendingTerm_.empty()) {
      // The term shares the line if the text starts exactly at its body's column: "-a" at 0 with
      // step 4 gives "-a", two blanks, the text. Where Indent() has capped the body's indent the
      // columns differ, and the term goes on a line of its own. Both parts' marks count toward the
      // limit.
      if (indent == pendingIndent_ + pendingStep_ && VisibleLength(pendingTerm_) + 1 <= static_cast<size_t>(pendingStep_) &&
          Marks(pendingTerm_) + Marks(text) <= kMaxMarksPerLine) {
        std::string line(static_cast<size_t>(pendingIndent_), ' ');
        line += pendingTerm_;
        line.append(static_cast<size_t>(pendingStep_) - VisibleLength(pendingTerm_), ' ');
        line += text;
        pendingTerm_.clear();
        Emit(kTextLine, line);
        return;
      }
      EmitPendingTerm();
    }
    Emit(kTextLine, std::string(static_cast<size_t>(indent), ' ') + text);
  }

  void Emit(char kind, const std::string& text) {  // NOLINT(misc-no-recursion): Children holds the depth to kMaxDepth
    // A heading must not overtake a waiting term. Text lines skip this, since EmitPendingTerm
    // writes its own line through here.
    if (kind != kBlankLine && kind != kTextLine) EmitPendingTerm();
    page_.body += kind;
    // No-break spaces become blanks this late so that Words and Fill could not split at them. The
    // trimming below stops at the kind byte at the latest.
    for (char c : text) page_.body += c == kNoBreakSpace ? ' ' : c;
    while (kind == kTextLine && page_.body.back() == ' ') page_.body.pop_back();
    page_.body += '\n';
    if (kind == kTextLine) page_.hasText = true;
    if (kind != kBlankLine) atBlockStart_ = false;
  }

  // The body must not be empty. The search starts before the final "\n" to find the end of the
  // line above; without one, the kind is the body's first byte.
  char LastKind() const {
    size_t end = page_.body.size() - 1;  // its "\n"
    size_t start = page_.body.rfind('\n', end - 1);
    return page_.body[start == std::string::npos ? 0 : start + 1];
  }

  enum class Section { kNone, kName, kSynopsis, kOther };

  const int width_;
  int depth_ = 0;
  LaidOutPage page_;
  std::string inline_;  // UTF-8, blanks collapsed
  int indent_ = 0;
  // -1 when no hang is asked for, otherwise the columns by which later lines move in.
  int hang_ = -1;
  // True while no line has been written in the current block, so Separate adds no blank line; Emit
  // clears it with each line that is not blank.
  bool atBlockStart_ = true;
  Section section_ = Section::kNone;
  std::string pendingTerm_;
  // The column of the waiting term and the distance from there to its body; they mean something
  // while pendingTerm_ is not empty.
  int pendingIndent_ = 0, pendingStep_ = 0;
};

}  // namespace

void InitHtmlParser() { xmlInitParser(); }

LaidOutPage LayOutManHtml(std::string_view html, int width) {
  // htmlReadMemory takes the length as an int, so a larger input gives an empty page, as does an
  // empty one.
  if (html.empty() || html.size() > static_cast<size_t>(INT32_MAX)) return {};
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT);
  if (!doc) return {};
  // A libxml2 document begins with the same fields as a node, so Block can start from it. The tree
  // must live until Run returns; the page holds its own strings.
  LaidOutPage page = Writer(width).Run(reinterpret_cast<xmlNode*>(doc));
  xmlFreeDoc(doc);
  return page;
}

}  // namespace zdkman
