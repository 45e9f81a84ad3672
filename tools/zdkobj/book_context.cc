/*
 * Holds what the conversion of a book's sources shares: the work of each source, the target ids,
 * and the way records reach the sink. A line of cells goes through PutText, which has MakeRecord
 * check it and fill a record, and Put, which passes it on and counts it. Problems do not stop the
 * conversion; they are gathered as diagnostics of the source they belong to, with a limit on the
 * warnings kept.
 */
#include "tools/zdkobj/book_context.h"

#include <array>
#include <cstdint>

#include "bookformat/book_ceilings.h"
#include "bookformat/markup.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

// One path for each source, in the same order, with the name standing in for a missing path.
std::vector<std::string> PathsOf(const std::vector<BookSource>& sources) {
  std::vector<std::string> paths;
  paths.reserve(sources.size());
  for (const BookSource& s : sources) paths.push_back(s.path.empty() ? s.name : s.path);
  return paths;
}

}  // namespace

BookContext::BookContext(const std::vector<BookSource>& sources, const ConvertOptions& opts, RecordSink& sink)
    : options(opts), targets(PathsOf(sources)), includes(opts.placement), sink_(sink) {
  work.resize(sources.size());
  // Points into the caller's vector, which must outlive the context and not be moved or resized
  // meanwhile.
  for (size_t i = 0; i < sources.size(); ++i) work[i].source = &sources[i];
}

int16_t BookContext::NewTargetId(size_t source, int line, int column) {
  const int16_t id = targets.NewId();
  // An id of 0 means that none are left. The error is reported once for the whole book, at the
  // first place that goes without, and the caller still gets the 0.
  if (id == 0 && !targetCeilingReported_) {
    targetCeilingReported_ = true;
    Error(source, line, column, bookformat::TooManyTargetsText());
  }
  return id;
}

void BookContext::Put(const bookformat::ObjectRecord& record) {
  sink_.Put(record);
  ++records_;
}

void BookContext::Error(size_t source, int line, int column, std::string message) {
  work[source].diagnostics.push_back({line, column, std::move(message)});
}

// Lets a caller skip building a message that would be dropped. A refusal already counts the
// warning, so Warn must not follow it; after true nothing is counted yet, and Warn does that.
bool BookContext::RoomForWarning(size_t source, WarningKind kind) {
  SourceWork& w = work[source];
  if (options.keepAllWarnings || w.keptWarnings < kMaxKeptWarnings) return true;
  ++w.moreWarnings;
  ++w.warningKinds[static_cast<size_t>(kind)];
  return false;
}

void BookContext::Warn(size_t source, int line, int column, std::string message, WarningKind kind) {
  SourceWork& w = work[source];
  // Counted before the limit is looked at, so the kinds include the warnings that are not kept.
  ++w.warningKinds[static_cast<size_t>(kind)];
  if (!options.keepAllWarnings && w.keptWarnings >= kMaxKeptWarnings) {
    ++w.moreWarnings;
    return;
  }
  ++w.keptWarnings;
  w.diagnostics.push_back({line, column, std::move(message), true, kind});
}

void BookContext::PutText(size_t source, const Cell* cells, size_t count, int level, int16_t targetId,
                          const char* keptWhy) {
  // record_ is used again for each line, which saves allocating its text anew.
  MakeRecord(source, cells, count, level, targetId, keptWhy, record_);
  Put(record_);
}

void BookContext::MakeRecord(size_t source, const Cell* cells, size_t count, int level, int16_t targetId,
                             const char* keptWhy, bookformat::ObjectRecord& r) {
  // r may still hold the line before; without this its link ids would show up in this one.
  r.linkIds.fill(0);
  r.reserved.fill(0);
  r.level = static_cast<int16_t>(level);
  r.targetId = targetId;
  r.text.resize(count);
  // The bytes first; the marks, which few lines hold, are looked at after.
  static constexpr auto kMark = [] {
    std::array<uint8_t, 256> t{};
    t[0x11] = t[0xF3] = t[0xF2] = 1;
    return t;
  }();
  uint8_t marks = 0;
  char* text = r.text.data();
  for (size_t i = 0; i < count; ++i) {
    const char b = cells[i].byte;
    text[i] = b;
    marks |= kMark[static_cast<unsigned char>(b)];
  }
  // An error, but the record is still filled with the whole line. The place given is the first
  // byte too many.
  if (count > static_cast<size_t>(kMaxLineBytes)) {
    const Cell& over = cells[kMaxLineBytes];
    Error(source, over.line, over.column,
          "the line is " + std::to_string(count) + " bytes long and cannot be reflowed (" + keptWhy +
              "); an object line holds 98");
  }
  if (level == 0 && count > 0 && cells[0].byte == bookformat::kHeadingMark)
    Error(source, cells[0].line, cells[0].column,
          "a text line cannot begin with ↑ (0x18): the reader takes it for the "
          "heading mark and shows the line as a heading; begin the line with a blank");
  // Keyword marks take no column, so they are subtracted below; a line with one start and one end
  // mark shows two columns fewer than its bytes.
  int shown = static_cast<int>(count);
  if (marks) {
    int n = 0;
    for (size_t i = 0; i < count; ++i) {
      const Cell& c = cells[i];
      if (c.byte == bookformat::kKeywordStart || c.byte == bookformat::kKeywordEnd) --shown;
      if (c.byte != bookformat::kLinkStart) continue;
      // Links past the limit get no slot in linkIds, and only the first of them reports the error.
      if (++n > kMaxLinksPerLine) {
        if (n == kMaxLinksPerLine + 1) Error(source, c.line, c.column, "more than 8 links in one line");
        continue;
      }
      r.linkIds[static_cast<size_t>(n - 1)] = c.linkId;
    }
  }
  // Lines too long for a record have their error already and get no warning on top. RoomForWarning
  // comes last because a refusal counts a warning, which must happen for wide lines only.
  if (shown > kShownColumns && count <= static_cast<size_t>(kMaxLineBytes) &&
      RoomForWarning(source, WarningKind::kWideLine)) {
    // Where the reader's window ends: the first column it does not show.
    int column = 0;
    const Cell* firstHidden = cells;
    // column grows only for cells that are not keyword marks, so it stops at the cell in the first
    // hidden column, however many marks come before.
    for (size_t i = 0; i < count; ++i)
      if (cells[i].byte != bookformat::kKeywordStart && cells[i].byte != bookformat::kKeywordEnd &&
          ++column == kShownColumns + 1) {
        firstHidden = &cells[i];
        break;
      }
    Warn(source, firstHidden->line, firstHidden->column,
         "the line is " + std::to_string(shown) + " columns wide; the reader shows " +
             std::to_string(kShownColumns) + ", the rest is never seen",
         WarningKind::kWideLine);
  }
  // Level 0, plain text, is no heading.
  if (level >= 1 && level <= 8) NoteHeading();
}

void BookContext::NoteKeyword(size_t source, int line, int column) {
  // Asks whether the book has had a heading, not this source: a keyword at the start of a later
  // source is fine once an earlier one had a heading.
  if (!headingSeen_)
    Warn(source, line, column,
         "a keyword before the first heading points at the book's empty first module; put it after a heading");
}

// One to nine "=" with a letter, digit or byte from 0x80 up right behind them: "==Name" is one,
// "== Name" and a bare "===" are not. The high bytes let headings begin with letters outside
// ASCII.
bool LooksLikeHeading(std::string_view b) {
  size_t run = 0;
  while (run < b.size() && b[run] == '=') ++run;
  if (run == 0 || run > 9 || run >= b.size()) return false;
  char c = b[run];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace zdkobj
