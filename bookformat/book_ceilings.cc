/*
 * Judges a book against the limits of its files before it is built. Object records pass one by one
 * into a census, which is then asked for the book's shape at a break level; the shape yields the
 * length of the module list and, when a limit is passed, the refusal text. Records must arrive in
 * book order, because heading positions and gaps come from a running count of text lines.
 */
#include "bookformat/book_ceilings.h"

#include <algorithm>

#include "bookformat/book_names.h"
#include "bookformat/markup.h"
#include "bookformat/object_record.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"

namespace bookformat {

namespace {


}  // namespace

std::string GroupedNumber(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 33000 gets it before index 2,
    // and i > 0 keeps 999 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string TooManyModulesText(long long modules) {
  return "a book holds at most " + GroupedNumber(kMaxModules) + " modules; this one would have " +
         GroupedNumber(modules) + ": raise the break level or make two books";
}

std::string TooManyTargetsText() {
  return "a book holds at most " + GroupedNumber(kMaxTargetIds) +
         " link targets (headings, named lines and pictures); this one is the " + GroupedNumber(kMaxTargetIds + 1) +
         "th: make two books";
}

std::string TooManyTextLinesText(long long lines) {
  return "a book holds at most " + GroupedNumber(kMaxTextLines) + " text lines; this one would have " +
         GroupedNumber(lines) + ": make two books";
}

void BreakLevelGaps::Add(int level, long long sequence) {
  if (level < 1 || level > 8) return;
  for (int l = level; l <= 8; ++l) {
    maxGap_[l] = std::max(maxGap_[l], sequence - last_[l]);
    last_[l] = sequence;
  }
}

int16_t BreakLevelGaps::Choose() const {
  for (int level = 1; level <= 8; ++level)
    if (maxGap_[level] < 1023) return static_cast<int16_t>(level);
  return 0;
}

long long KeywordEntriesOf(std::string_view text) {
  if (!text.empty() && text[0] == '#') return host::StartsInCapitals(text, "#KEYWORD") ? 1 : 0;
  long long n = 0;
  if (text.find(kKeywordStart) != std::string_view::npos) ForEachInlineKeyword(text, [&n](std::string_view) { ++n; });
  return n;
}

long long BookShape::ModuleListLines() const {
  if (!headings) return 1;  // the one module, named like the contents
  // Every module a heading starts holds that heading; the first module only
  // what comes before the first of them, but it is listed when it is the last.
  const long long modules = moduleStarts + (moduleStarts == 0 || firstStart > 1 ? 1 : 0);
  // The count steps up at exact multiples: 1022 keywords give one file, 1023 give two, and none
  // still gives one.
  const long long keywordFiles = 1 + keywords / kKeywordsPerFile;
  return 1 + modules + keywordFiles;
}

std::string BookShape::Problem() const {
  if (textLines > kMaxTextLines) return TooManyTextLinesText(textLines);
  if (const long long lines = ModuleListLines(); lines > kMaxModules) return TooManyModulesText(lines);
  return {};
}

void BookCensus::Add(std::string_view record) {
  char padded[kObjectRecordLength] = {};
  // The padding lets the fixed offsets below be read from a short record.
  if (record.size() < kObjectRecordLength) {
    std::copy(record.begin(), record.end(), padded);
    record = std::string_view(padded, kObjectRecordLength);
  }
  const std::string_view text = record.substr(0, kObjectTextLength);
  keywords_ += KeywordEntriesOf(text);
  // Command lines can add keywords but take no text line number, so they never widen a gap.
  if (text[0] == '#') return;
  ++sequence_;
  const int level = GetInt16(record, 98);
  if (level < 1 || level > kHiddenHeadingLevel) return;
  headings_ = true;
  // A hidden heading gives the book contents but starts no module.
  if (level > 8) return;
  gaps_.Add(level, sequence_);
  ++count_[level];
  // Zero can mean "none yet" because the first text line is numbered 1.
  if (first_[level] == 0) first_[level] = sequence_;
}

BookShape BookCensus::Shape(int breakLevel) const {
  if (breakLevel < 1 || breakLevel > 8) breakLevel = gaps_.Choose();
  BookShape shape;
  shape.textLines = sequence_;
  shape.headings = headings_;
  shape.keywords = keywords_;
  // Starts of all levels down to the break level add up, and the earliest one becomes firstStart.
  // If the automatic choice is 0, the loop adds none.
  for (int level = 1; level <= breakLevel; ++level) {
    shape.moduleStarts += count_[level];
    if (first_[level] != 0 && (shape.firstStart == 0 || first_[level] < shape.firstStart))
      shape.firstStart = first_[level];
  }
  return shape;
}

std::string ObjectFileProblem(const std::string& objectFile, int breakLevel) {
  constexpr size_t kRecordsPerBlock = 512;
  BookCensus census;
  try {
    host::RecordFile file(objectFile, kRecordsPerBlock * kObjectRecordLength, host::RecordFile::Mode::kRead);
    const long long records = ObjectRecordCount(file.ByteLength());
    std::string block;
    for (long long r = 0; r < records; r += kRecordsPerBlock) {
      // Blocks are numbered from 1, so record 512 opens block 2.
      file.Read(r / static_cast<long long>(kRecordsPerBlock) + 1, block);
      // The last block may be partly filled: 33,000 records leave 232 for it.
      const long long inBlock = std::min<long long>(kRecordsPerBlock, records - r);
      for (long long i = 0; i < inBlock; ++i)
        census.Add(std::string_view(block).substr(static_cast<size_t>(i) * kObjectRecordLength, kObjectRecordLength));
    }
  } catch (const host::RunError&) {
    return {};
  }
  return census.Shape(breakLevel).Problem();
}

}  // namespace bookformat
