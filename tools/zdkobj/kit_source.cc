/*
 * Turns sources in the kit's own line format into object records, in three passes over the same
 * lines. CollectKitTargets gives ids to headings and #INCLUDE lines, ResolveKitHeadingTexts
 * improves the heading texts that links show, and EmitKitRecords writes the records. They must run
 * in that order, as links are resolved from what the earlier passes stored. Each pass decodes and
 * classifies the lines anew through ReadLine, and only the last one keeps the diagnostics of that
 * reading. The list targetLines carries line numbers and ids from the first pass to the other two.
 */
#include "tools/zdkobj/kit_source.h"

#include <algorithm>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/codepage437.h"
#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/markup_parser.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

using bookformat::ObjectRecord;

// Neighbouring kParagraph lines are filled together, a kKept line keeps its own line break, and a
// kBad line gives no record.
enum class Kind { kBad, kBlank, kHeading, kDirective, kKept, kParagraph };

// One object is reused for line after line. The text bounds are byte offsets into decoded.bytes,
// not columns; decoded.Column turns them into columns for messages.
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

// Sets the kind from the first bytes, then cuts the keep mark or the target off the end by moving
// textEnd. The decoded bytes are left alone, so offsets still lead to the right columns. All
// fields are reset first because s still holds the line before.
void Classify(SourceLine& s, std::vector<Diagnostic>& diagnostics) {
  const std::string& b = s.decoded.bytes;
  s.level = 0;
  s.textBegin = 0;
  s.targetName.clear();
  s.targetColumn = 0;
  s.targetId = 0;
  size_t end = b.size();
  while (end > 0 && b[end - 1] == ' ') --end;
  s.textEnd = end;
  if (end == 0) {
    s.kind = Kind::kBlank;
    return;
  }
  size_t run = 0;
  while (run < b.size() && b[run] == '=') ++run;
  // The blank is required: "== A" is a heading of level 2 with its text at offset 3, while "==A"
  // and a bare "==" are paragraph text.
  if (run > 0 && run < b.size() && b[run] == ' ') {
    s.kind = Kind::kHeading;
    s.level = static_cast<int>(run);
    s.textBegin = run + 1;
    // For "= " the trimmed end is 1 but the text begins at 2; without this the range would run
    // backwards.
    s.textEnd = std::max(s.textEnd, s.textBegin);
    if (run > kMaxHeadingLevel) {
      // Offset 9 is the tenth "=", the first one too many.
      diagnostics.push_back({s.number, s.decoded.Column(kMaxHeadingLevel),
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
    // Backslashes in pairs stand for themselves, so only an odd count has a lone one at the end.
    // "a \" is kept as "a", "a \\" stays an ordinary line, and a line of just "\" becomes blank.
    if (slashes % 2 == 1) {
      --end;
      while (end > 0 && b[end - 1] == ' ') --end;
      s.textEnd = end;
      s.kind = end == 0 ? Kind::kBlank : Kind::kKept;
    }
    return;
  }
  // Other directives may not carry a target, so a "{#...}" at their end remains part of their
  // text.
  if (s.kind == Kind::kHeading || IsIncludeDirective(b)) {
    size_t open = FindTrailingTarget(b, s.textBegin, s.textEnd);
    if (open == std::string::npos) return;
    // Leaves out "{#" and "}", three bytes in all: with "{#top}" at offset 10 and the end at 16,
    // the name has 16 - 10 - 3 = 3 bytes.
    std::string name = b.substr(open + 2, s.textEnd - open - 3);
    if (!IsValidName(name)) {
      diagnostics.push_back({s.number, s.decoded.Column(open),
                             "the target name \"" + name +
                                 "\" may hold only letters, digits and . _ - : /"});
      s.kind = Kind::kBad;
      return;
    }
    s.targetName = name;
    s.targetColumn = s.decoded.Column(open);
    s.textEnd = open;
    while (s.textEnd > s.textBegin && b[s.textEnd - 1] == ' ') --s.textEnd;
  }
}

// Reads line n (from 0) of the source into s; false when it cannot be decoded.
bool ReadLine(const SourceWork& work, size_t n, SourceLine& s, std::vector<Diagnostic>& diagnostics) {
  s.number = static_cast<int>(n) + 1;
  // Set before decoding, so that a line that cannot be decoded does not keep the kind of the line
  // before. Its other fields may still be old, so callers must look at the result or the kind
  // first.
  s.kind = Kind::kBad;
  s.targetId = 0;
  std::string_view text = work.lines[n];
  // A byte order mark can stand only before the first line; left in, it would hide a "=" or "#"
  // there.
  if (n == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!DecodeSourceLine(text, s.number, s.decoded, diagnostics, false)) return false;
  Classify(s, diagnostics);
  return true;
}

// A quick look at the raw bytes that spares the first pass from decoding plain text. It must let
// through every line that Classify could give a target, so a new kind of target line has to be
// added here too.
bool MayDefineTarget(std::string_view line, size_t n) {
  if (n == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  return !line.empty() && (line[0] == '=' || line[0] == '#');
}

// Answers every link with id 0 and its own name, as the first pass may meet links to targets
// further on.
LinkResolution NameOnly(const std::string& name) { return {LinkTarget{0, name}, {}}; }

std::string HeadingText(const SourceLine& s, const LinkResolver& resolver) {
  std::vector<Diagnostic> ignored;  // reported when the heading itself is read
  return PlainText(CellBytes(ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, ignored)));
}

}  // namespace

// The lines are read in order, so targetLines is sorted by line with at most one entry for each;
// EmitKitRecords relies on both.
void CollectKitTargets(BookContext& book, size_t source) {
  SourceWork& work = book.work[source];
  const bool several = book.work.size() > 1;
  SourceLine s;
  std::vector<Diagnostic> ignored;  // reported in the last pass
  for (size_t n = 0; n < work.lines.size(); ++n) {
    if (!MayDefineTarget(work.lines[n], n)) continue;
    ignored.clear();
    if (!ReadLine(work, n, s, ignored) || s.kind == Kind::kBad) continue;
    if (s.targetName.empty()) {
      // In a book of several sources a link to a whole source leads to its
      // first heading, which needs an id even without a name.
      if (several && s.kind == Kind::kHeading && s.level <= 8 && !book.targets.HasFirstHeading(source)) {
        int16_t id = book.NewTargetId(source, s.number, 1);
        // Without an id nothing is stored, so a later heading can still become the first one.
        if (id == 0) continue;
        book.targets.SetFirstHeading(source, {id, s.number, HeadingText(s, NameOnly)});
        work.targetLines.push_back({s.number, id});
      }
      continue;
    }
    BookTargets::Target target{0, s.number, {}};
    // The first definition stands. The repeated one is reported here and gets no id.
    if (const BookTargets::Target* earlier = book.targets.Find(source, s.targetName)) {
      book.Error(source, s.number, s.targetColumn,
                 "the name \"" + s.targetName + "\" is already defined in line " + std::to_string(earlier->line));
      continue;
    }
    target.id = book.NewTargetId(source, s.number, s.targetColumn);
    // The text a link can show: the heading without its markup, or the name of the included file.
    target.text = s.kind == Kind::kHeading ? HeadingText(s, NameOnly)
                                           : IncludeFileName(s.decoded.bytes.substr(0, s.textEnd));
    book.targets.Define(source, s.targetName, target);
    if (s.kind == Kind::kHeading && s.level <= 8) book.targets.SetFirstHeading(source, target);
    work.targetLines.push_back({s.number, target.id});
  }
}

// Only one further round is made: a heading that links to another heading of this source, which
// itself holds a link, shows that one's text from the first pass.
void ResolveKitHeadingTexts(BookContext& book, size_t source) {
  // A heading that holds a short link shows that link's text: the headings
  // are read once more with the texts known so far, and the new texts are
  // taken only when every heading has been read.
  SourceWork& work = book.work[source];
  const LinkResolver resolver = [&book, source](const std::string& name) {
    return book.targets.ResolveKitName(source, name);
  };
  std::vector<std::pair<std::string, std::string>> secondRound;
  SourceLine s;
  std::vector<Diagnostic> ignored;
  // Line numbers count from 1 and the lines from 0. #INCLUDE lines keep the file name as their
  // text, and headings without a name have no entry to change.
  for (const auto& [number, id] : work.targetLines) {
    ignored.clear();
    if (!ReadLine(work, static_cast<size_t>(number - 1), s, ignored) || s.kind != Kind::kHeading ||
        s.targetName.empty())
      continue;
    secondRound.push_back({s.targetName, HeadingText(s, resolver)});
  }
  for (auto& [name, text] : secondRound) book.targets.SetText(source, name, text);
}

namespace {

// Copies the directive byte for byte up to textEnd, so a target at the end of an #INCLUDE line is
// left out and travels as targetId instead.
ObjectRecord DirectiveRecord(BookContext& book, size_t source, const SourceLine& s) {
  ObjectRecord r;
  const std::string& b = s.decoded.bytes;
  size_t bytes = 0;
  int overColumn = 0;
  // "#INCLUDE a.txt \{#x}" is recorded as "#INCLUDE a.txt {#x}". The backslash is dropped only
  // where the braces would otherwise be read as the target; elsewhere it stays.
  for (size_t i = 0; i < s.textEnd; ++i) {
    // "\{#" keeps a literal "{#...}" at the end of an #INCLUDE line.
    if (b[i] == '\\' && b.compare(i + 1, 2, "{#") == 0 && IsIncludeDirective(b) &&
        FindTrailingTarget(b, i + 1, s.textEnd) == i + 1)
      continue;
    if (auto why = ForbiddenByte(static_cast<unsigned char>(b[i]), false))
      book.Error(source, s.number, s.decoded.Column(i), *why);
    // The count is taken before the byte is added, so at 98 this is the 99th byte, the first that
    // does not fit. A dropped backslash is not counted.
    if (bytes == static_cast<size_t>(kMaxLineBytes)) overColumn = s.decoded.Column(i);
    r.text += b[i];
    ++bytes;
  }
  r.targetId = s.targetId;
  if (bytes > static_cast<size_t>(kMaxLineBytes))
    book.Error(source, s.number, overColumn,
               "the directive is " + std::to_string(bytes) +
                   " bytes long and cannot be reflowed; an object line holds 98");
  return r;
}

// An #INCLUDE line names its file for the builder as the placement says: a
// picture becomes the PCX file it is converted into.
void PlaceInclude(BookContext& book, size_t source, const SourceLine& s, ObjectRecord& r) {
  const std::string& b = s.decoded.bytes;
  // The length of "#INCLUDE". The name runs from the next byte that is not a blank to the blank
  // after it, so remarks behind it stay in the record.
  size_t at = 8;
  while (at < s.textEnd && b[at] == ' ') ++at;
  size_t end = at;
  while (end < s.textEnd && b[end] != ' ') ++end;
  // No file is named, and the record stays as it was copied.
  if (at == end) return;
  const BookSource& src = *book.work[source].source;
  std::string written = b.substr(at, end - at);
  // The source line is held in code page 437 but the registry works in UTF-8, so the name is
  // converted on the way in and the new name back again below.
  IncludeRegistry::Placed placed =
      book.includes.Place(source, src.path.empty() ? src.name : src.path, src.name, host::Cp437ToUtf8(written),
                          false, s.number, s.decoded.Column(at));
  if (!placed.problem.empty()) {
    book.Error(source, s.number, s.decoded.Column(at), placed.problem);
    return;
  }
  if (placed.includeName == host::Cp437ToUtf8(written)) return;
  std::string name;
  if (!host::Utf8ToCp437(placed.includeName, name)) name = placed.includeName;
  // The record's text up to the name was copied as it stands.
  size_t nameInRecord = r.text.find(written, 8);
  if (nameInRecord == std::string::npos) return;
  r.text.replace(nameInRecord, written.size(), name);
  // Measured again because the new name can be longer, as when "a.png" becomes "obj/A.PCX";
  // DirectiveRecord measured only the written line.
  if (r.text.size() > static_cast<size_t>(kMaxLineBytes))
    book.Error(source, s.number, s.decoded.Column(at),
               "the #INCLUDE line naming " + placed.includeName + " is " + std::to_string(r.text.size()) +
                   " bytes long; an object line holds 98");
}

}  // namespace

// Paragraph lines gather in the filler until a line of another kind, or the end of the source,
// sends them out. That flush comes before the other line's own record, which keeps the records in
// the order of the source.
void EmitKitRecords(BookContext& book, size_t source) {
  SourceWork& work = book.work[source];
  std::vector<Diagnostic>& diags = work.diagnostics;
  const ConvertOptions& options = book.options;
  const LinkResolver resolver = [&book, source](const std::string& name) {
    return book.targets.ResolveKitName(source, name);
  };
  SourceLine s;
  CellLine cells;
  ParagraphFiller paragraph;
  // Moves through targetLines in step with the lines; as that list is sorted, comparing its next
  // entry is enough.
  size_t nextTarget = 0;
  // A directive right after a line of a paragraph: its line number, until
  // the next line shows whether the paragraph goes on below it.
  int directiveInText = 0;
  const ParagraphFiller::LineOut putLine = [&](const Cell* c, size_t n) {
    book.PutText(source, c, n, 0, 0, "a single word");
  };
  auto flush = [&] {
    if (!paragraph.Empty()) paragraph.Fill(options.width, diags, putLine);
  };
  for (size_t n = 0; n < work.lines.size(); ++n) {
    if (!ReadLine(work, n, s, diags)) s.kind = Kind::kBad;
    if (nextTarget < work.targetLines.size() && work.targetLines[nextTarget].first == s.number)
      s.targetId = work.targetLines[nextTarget++].second;
    // A line of text that begins with a hash sign splits its paragraph and
    // is lost to the builder, which takes it for a directive.
    if (directiveInText != 0 && s.kind == Kind::kParagraph)
      book.Warn(source, directiveInText, 1,
                "a directive between two lines of a paragraph; if it is text, reword the line so that it does not "
                "begin with \"#\"");
    // Must be read before the flush, which empties the paragraph.
    const bool afterText = !paragraph.Empty() && !options.keepLines;
    // Cleared after the check above and before the switch may set it again, so the warning needs
    // text, one directive and text in three lines running.
    directiveInText = 0;
    if (s.kind != Kind::kParagraph || options.keepLines) flush();
    switch (s.kind) {
      // Already reported. The flush has run, so a bad line still separates the paragraphs around
      // it.
      case Kind::kBad:
        break;
      case Kind::kBlank:
        book.Put(ObjectRecord{});
        break;
      case Kind::kHeading: {
        cells.clear();
        ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, diags, cells);
        // The parsed cells are tested, since they and not the source bytes make up the record.
        if (!cells.empty() && cells[0].byte == '#')
          book.Error(source, s.number, cells[0].column,
                     "a heading cannot begin with #: the builder would take it for a directive; put a blank before it");
        book.PutText(source, cells.data(), cells.size(), s.level, s.targetId, "a heading");
        if (options.headingKeywords == HeadingKeywords::kLevels1And2 && s.level <= 2) {
          std::string text = PlainText(CellBytes(cells));
          if (!text.empty()) {
            ObjectRecord k;
            // "#KEYWORD " takes 9 of the 98 bytes, so a longer heading is cut to its first 89.
            k.text = host::Left("#KEYWORD " + text, kMaxLineBytes);
            book.Put(k);
          }
        }
        break;
      }
      case Kind::kDirective: {
        if (afterText) directiveInText = s.number;
        ObjectRecord r = DirectiveRecord(book, source, s);
        if (IsIncludeDirective(s.decoded.bytes)) PlaceInclude(book, source, s, r);
        // Compared in capitals, so "#keyword" counts as well.
        if (host::UCase(host::Left(s.decoded.bytes, 8)) == "#KEYWORD") book.NoteKeyword(source, s.number, 1);
        book.Put(r);
        break;
      }
      case Kind::kKept:
      case Kind::kParagraph: {
        if (s.kind == Kind::kParagraph && LooksLikeHeading(s.decoded.bytes))
          book.Warn(source, s.number, 1,
                    "the line begins with \"=\" but no blank follows, so it is text, not a heading; "
                    "write \"= Heading\" for a heading or \"\\=\" for the text");
        if (s.kind == Kind::kParagraph && !options.keepLines) {
          // Read straight into the paragraph, which keeps the cells.
          paragraph.BeginLine();
          ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, diags, paragraph.Storage());
          paragraph.EndLine();
        } else {
          // ParseMarkup adds to the cells it is given, so the last line's must go first.
          cells.clear();
          ParseMarkup(s.decoded, s.textBegin, s.textEnd, s.number, resolver, diags, cells);
          book.PutText(source, cells.data(), cells.size(), 0, 0,
                       options.keepLines ? "--keep-lines" : "a line kept as written");
        }
        break;
      }
    }
  }
  // A paragraph at the very end has no later line to send it out.
  flush();
}

}  // namespace zdkobj
