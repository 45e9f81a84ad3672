#include "tools/zdkobj/converter.h"

#include <algorithm>
#include <map>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "tools/zdkobj/markup_parser.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

using bookformat::ObjectRecord;

enum class Kind { kBad, kBlank, kHeading, kDirective, kKept, kParagraph };

struct SourceLine {
  Kind kind = Kind::kBad;
  int number = 0;
  int level = 0;
  DecodedLine decoded;
  size_t textBegin = 0, textEnd = 0;  // the text, target and keep mark cut off
  std::string targetName;
  int targetColumn = 0;
  int16_t targetId = 0;
};

constexpr int kMaxHeadingLevel = 9;

void Classify(SourceLine& s, std::vector<Diagnostic>& diagnostics) {
  const std::string& b = s.decoded.bytes;
  size_t end = b.size();
  while (end > 0 && b[end - 1] == ' ') --end;
  s.textEnd = end;
  if (end == 0) {
    s.kind = Kind::kBlank;
    return;
  }
  size_t run = 0;
  while (run < b.size() && b[run] == '=') ++run;
  if (run > 0 && run < b.size() && b[run] == ' ') {
    s.kind = Kind::kHeading;
    s.level = static_cast<int>(run);
    s.textBegin = run + 1;
    s.textEnd = std::max(s.textEnd, s.textBegin);
    if (run > kMaxHeadingLevel) {
      diagnostics.push_back({s.number, s.decoded.columns[kMaxHeadingLevel],
                             "heading level " + std::to_string(run) + " is outside 1-9"});
      s.kind = Kind::kBad;
      return;
    }
  } else if (b[0] == '#') {
    s.kind = Kind::kDirective;
  } else if (b[0] == ' ' || b[0] == bookformat::kControl) {
    s.kind = Kind::kKept;
  } else {
    s.kind = Kind::kParagraph;
  }

  if (s.kind == Kind::kKept || s.kind == Kind::kParagraph) {
    // A lone backslash at the end keeps the line as it stands.
    size_t slashes = 0;
    while (slashes < end && b[end - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 1) {
      --end;
      while (end > 0 && b[end - 1] == ' ') --end;
      s.textEnd = end;
      s.kind = end == 0 ? Kind::kBlank : Kind::kKept;
    }
    return;
  }
  if (s.kind == Kind::kHeading || IsIncludeDirective(b)) {
    size_t open = FindTrailingTarget(b, s.textBegin, s.textEnd);
    if (open == std::string::npos) return;
    std::string name = b.substr(open + 2, s.textEnd - open - 3);
    if (!IsValidName(name)) {
      diagnostics.push_back({s.number, s.decoded.columns[open],
                             "the target name \"" + name +
                                 "\" may hold only letters, digits and . _ - : /"});
      s.kind = Kind::kBad;
      return;
    }
    s.targetName = name;
    s.targetColumn = s.decoded.columns[open];
    s.textEnd = open;
    while (s.textEnd > s.textBegin && b[s.textEnd - 1] == ' ') --s.textEnd;
  }
}

// A record for cells; length and link slots checked.
ObjectRecord MakeRecord(const CellLine& cells, int level, int16_t targetId, const char* keptWhy,
                        std::vector<Diagnostic>& diagnostics) {
  ObjectRecord r;
  r.text = CellBytes(cells);
  r.level = static_cast<int16_t>(level);
  r.targetId = targetId;
  if (cells.size() > static_cast<size_t>(kMaxLineBytes)) {
    const Cell& over = cells[kMaxLineBytes];
    diagnostics.push_back({over.line, over.column,
                           "the line is " + std::to_string(cells.size()) +
                               " bytes long and cannot be reflowed (" + keptWhy +
                               "); an object line holds 98"});
  }
  if (level == 0 && !cells.empty() && cells[0].byte == bookformat::kHeadingMark)
    diagnostics.push_back({cells[0].line, cells[0].column,
                           "a text line cannot begin with ↑ (0x18): the reader takes it for the "
                           "heading mark and shows the line as a heading; begin the line with a blank"});
  int n = 0;
  for (const Cell& c : cells) {
    if (c.byte != bookformat::kLinkStart) continue;
    if (++n > kMaxLinksPerLine) {
      diagnostics.push_back({c.line, c.column, "more than 8 links in one line"});
      break;
    }
    r.linkIds[static_cast<size_t>(n - 1)] = c.linkId;
  }
  return r;
}

// Target names and what a link to them shows.
struct Target {
  int16_t id;
  int line;
  std::string text;
};
using TargetTable = std::map<std::string, Target>;

// Step 1: every line decoded and sorted into its kind.
std::vector<SourceLine> ClassifyLines(const std::vector<std::string>& utf8Lines,
                                      std::vector<Diagnostic>& diags) {
  std::vector<SourceLine> lines(utf8Lines.size());
  for (size_t n = 0; n < utf8Lines.size(); ++n) {
    SourceLine& s = lines[n];
    s.number = static_cast<int>(n) + 1;
    std::string_view text = utf8Lines[n];
    if (n == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!DecodeSourceLine(text, s.number, s.decoded, diags)) continue;
    Classify(s, diags);
  }
  return lines;
}

// Step 2: targets numbered 1, 2, ... in the order they are defined; a
// heading's text is read without resolving its own links yet.
TargetTable NumberTargets(std::vector<SourceLine>& lines, std::vector<Diagnostic>& diags) {
  TargetTable targets;
  int16_t nextId = 0;
  const LinkResolver nameOnly = [](const std::string& name) {
    return std::optional<LinkTarget>(LinkTarget{0, name});
  };
  for (SourceLine& s : lines) {
    if (s.kind == Kind::kBad || s.targetName.empty()) continue;
    auto found = targets.find(s.targetName);
    if (found != targets.end()) {
      diags.push_back({s.number, s.targetColumn,
                       "the name \"" + s.targetName + "\" is already defined in line " +
                           std::to_string(found->second.line)});
      continue;
    }
    if (nextId == INT16_MAX) {
      diags.push_back({s.number, s.targetColumn, "more than 32767 link targets"});
      continue;
    }
    s.targetId = ++nextId;
    std::string text;
    if (s.kind == Kind::kHeading) {
      std::vector<Diagnostic> ignored;  // reported when the heading itself is read
      text = PlainText(CellBytes(ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, nameOnly, ignored)));
    } else {
      text = IncludeFileName(s.decoded.bytes.substr(0, s.textEnd));
    }
    targets[s.targetName] = {s.targetId, s.number, text};
  }
  return targets;
}

LinkResolver ResolverFor(const TargetTable& targets) {
  return [&targets](const std::string& name) -> std::optional<LinkTarget> {
    auto found = targets.find(name);
    if (found == targets.end()) return std::nullopt;
    return LinkTarget{found->second.id, found->second.text};
  };
}

// Step 3: a heading that holds a short link shows that link's text, so the
// headings are read once more with the texts known so far.
void ResolveHeadingTexts(const std::vector<SourceLine>& lines, TargetTable& targets) {
  const LinkResolver resolver = ResolverFor(targets);
  std::map<std::string, std::string> secondRound;
  for (const SourceLine& s : lines) {
    if (s.kind != Kind::kHeading || s.targetId == 0) continue;
    std::vector<Diagnostic> ignored;
    secondRound[s.targetName] =
        PlainText(CellBytes(ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, ignored)));
  }
  for (auto& [name, text] : secondRound) targets[name].text = text;
}

ObjectRecord DirectiveRecord(const SourceLine& s, std::vector<Diagnostic>& diags) {
  CellLine cells;
  const std::string& b = s.decoded.bytes;
  for (size_t i = 0; i < s.textEnd; ++i) {
    // "\{#" keeps a literal "{#...}" at the end of an #INCLUDE line.
    if (b[i] == '\\' && b.compare(i + 1, 2, "{#") == 0 && IsIncludeDirective(b) &&
        FindTrailingTarget(b, i + 1, s.textEnd) == i + 1)
      continue;
    if (auto why = ForbiddenByte(static_cast<unsigned char>(b[i]), false))
      diags.push_back({s.number, s.decoded.columns[i], *why});
    Cell c;
    c.byte = b[i];
    c.line = s.number;
    c.column = s.decoded.columns[i];
    cells.push_back(c);
  }
  ObjectRecord r;
  r.text = CellBytes(cells);
  r.targetId = s.targetId;
  if (cells.size() > static_cast<size_t>(kMaxLineBytes))
    diags.push_back({s.number, cells[kMaxLineBytes].column,
                     "the directive is " + std::to_string(cells.size()) +
                         " bytes long and cannot be reflowed; an object line holds 98"});
  return r;
}

// Step 4: the records, paragraphs reflowed.
void EmitRecords(const std::vector<SourceLine>& lines, const TargetTable& targets,
                 const ConvertOptions& options, ConvertResult& result) {
  auto& diags = result.diagnostics;
  const LinkResolver resolver = ResolverFor(targets);
  std::vector<CellLine> paragraph;
  auto flush = [&] {
    if (paragraph.empty()) return;
    for (const CellLine& l : Reflow(paragraph, options.width, diags))
      result.records.push_back(MakeRecord(l, 0, 0, "a single word", diags));
    paragraph.clear();
  };
  for (const SourceLine& s : lines) {
    if (s.kind != Kind::kParagraph || options.keepLines) flush();
    switch (s.kind) {
      case Kind::kBad:
        break;
      case Kind::kBlank:
        result.records.push_back(ObjectRecord{});
        break;
      case Kind::kHeading: {
        CellLine cells = ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, diags);
        if (!cells.empty() && cells[0].byte == '#')
          diags.push_back({s.number, cells[0].column,
                           "a heading cannot begin with #: the builder would take it for a directive; put a blank before it"});
        result.records.push_back(MakeRecord(cells, s.level, s.targetId, "a heading", diags));
        break;
      }
      case Kind::kDirective:
        result.records.push_back(DirectiveRecord(s, diags));
        break;
      case Kind::kKept:
      case Kind::kParagraph: {
        CellLine cells = ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, diags);
        if (s.kind == Kind::kParagraph && !options.keepLines)
          paragraph.push_back(std::move(cells));
        else
          result.records.push_back(MakeRecord(
              cells, 0, 0, options.keepLines ? "--keep-lines" : "a line kept as written", diags));
        break;
      }
    }
  }
  flush();
}

}  // namespace

ConvertResult ConvertSource(const std::vector<std::string>& utf8Lines, const ConvertOptions& options) {
  ConvertResult result;
  auto& diags = result.diagnostics;
  std::vector<SourceLine> lines = ClassifyLines(utf8Lines, diags);
  TargetTable targets = NumberTargets(lines, diags);
  ResolveHeadingTexts(lines, targets);
  EmitRecords(lines, targets, options, result);

  std::stable_sort(diags.begin(), diags.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  if (!diags.empty()) result.records.clear();
  return result;
}

}  // namespace zdkobj
