/*
 * Turns the numbered link targets of the object file into module files and lines. ScanObjectFile
 * writes one record per heading or #INCLUDE line to state.targetList and counts the text lines.
 * ChooseBreakLevel reads the kinds and sequences of those records to pick a level. AssignTargets
 * then starts a module at each heading up to that level, writes file and line back into the
 * records and builds linkSlots and linkPrefixes, which ResolveLink looks in. The order matters, as
 * each step uses what the earlier ones left in the state.
 */
#include "builder/cross_reference.h"

#include <algorithm>
#include <vector>

#include "bookformat/book_names.h"
#include "bookformat/markup.h"
#include "bookformat/work_record.h"
#include "builder/progress.h"
#include "builder/record_blocks.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/run_error.h"

namespace builder {

using bookformat::WorkRecord;
using host::Mid;
using host::UCase;

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool HoldsVisibleByte(const std::string& s) {
  // Read as unsigned, so that bytes from 128 up count as visible instead of turning negative.
  for (unsigned char c : s)
    if (c > 32) return true;
  return false;
}

}  // namespace

// The value begins at character 9, after the eight of "#INCLUDE". For "#INCLUDE pics/a.pcx the
// picture" the first blank of the value is at 11, so the first 10 characters, "pics/a.pcx", are
// kept and the path is taken off. Without a blank the whole rest is the name.
std::string IncludeTargetName(const std::string& objectText) {
  std::string word = host::LTrim(Mid(objectText, 9));
  long blank = host::InStr(word, " ");
  if (blank > 0) word = host::Left(word, blank - 1);
  return common::StripPath(word);
}

void ScanObjectFile(BuilderState& state) {
  ShowPhase(state, " Constructing hypertext cross reference");
  state.noHeadings = true;
  state.bookTitle.clear();
  state.bookAboutLines.clear();
  state.targetCount = 0;
  state.shape = {};
  long long seq = 0;
  const long long n = state.objectCount;
  RecordReader objects(*state.objectList, bookformat::kObjectRecordLength);
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    std::string_view bytes = objects.Record(r);
    std::string_view textView = bytes.substr(0, bookformat::kObjectTextLength);
    const int16_t level = Le16(bytes, 98), targetId = Le16(bytes, 100);
    // Counted before the test for "#", so that command lines such as #KEYWORD are counted too.
    state.shape.keywords += bookformat::KeywordEntriesOf(textView);
    if (textView[0] == '#') {
      const std::string text(textView);
      std::string caps = UCase(host::Left(text, 8));
      // The first title with a visible byte wins; a blank #TITLE leaves the title empty for a
      // later line to fill.
      if (state.bookTitle.empty() && StartsWith(caps, "#TITLE")) {
        std::string value = Mid(text, 7);
        if (HoldsVisibleByte(value)) state.bookTitle = host::Trim(value);
      } else if (StartsWith(caps, "#ABOUT")) {
        if (state.bookAboutLines.size() < 3) state.bookAboutLines.push_back(host::Left(Mid(text, 7), 72));
      } else if (StartsWith(caps, "#INCLUDE")) {
        WorkRecord w;
        w.kind = bookformat::kIncludeKind;
        w.text = text;
        w.targetId = targetId;
        w.sequence = 0;
        w.file = IncludeTargetName(text);
        // A link to an included file points to its first line; the file has no place in the book's
        // own line sequence, hence sequence 0 above.
        w.line = 1;
        state.targetList.Write(++state.targetCount, bookformat::EncodeHeldRecord(w));
      }
      // No "#" line reaches the count below, known command or not, so it takes no line number in
      // the book.
      continue;
    }
    // The first text line stands in for a missing title, and a #TITLE after it comes too late.
    if (state.bookTitle.empty()) state.bookTitle = textView;
    ++seq;
    if (level >= 1 && level <= bookformat::kHiddenHeadingLevel) {
      state.noHeadings = false;
      WorkRecord w;
      w.kind = level;
      w.text = textView;
      w.targetId = targetId;
      w.sequence = static_cast<int32_t>(seq);
      w.line = 0;
      state.targetList.Write(++state.targetCount, bookformat::EncodeHeldRecord(w));
    }
  }
  state.shape.textLines = seq;
  state.shape.headings = !state.noHeadings;
}

int16_t ChooseBreakLevel(BuilderState& state) {
  ShowPhase(state, "Processing cross reference list");
  bookformat::BreakLevelGaps gaps;
  const long long n = state.targetCount;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    std::string_view bytes = state.targetList.View(r);
    gaps.Add(bookformat::GetInt16(bytes, 0), bookformat::GetInt32(bytes, 104));
  }
  return gaps.Choose();
}

void AssignTargets(BuilderState& state, int16_t breakLevel) {
  ShowPhase(state, "Analyzing cross reference list");
  const std::string& id = state.settings.uniqueId;
  long long modCount = 0;
  long long base = 0;
  state.shape.moduleStarts = state.shape.firstStart = 0;
  std::string current = bookformat::ModuleFileName(id, 0);
  state.linkPrefixes.clear();
  const long long n = state.targetCount;
  // The table reaches as far as the largest id: the ids of a book run from
  // 1 up, and a table of all 65,536 would take memory it never uses.
  uint16_t largest = 0;
  for (long long r = 1; r <= n; ++r)
    largest = std::max(largest, static_cast<uint16_t>(bookformat::GetInt16(state.targetList.View(r), 102)));
  // Ids index the table directly, hence one element more than the largest. They are read as
  // unsigned, so an id stored as -1 means slot 65535. An element holds a position in linkPrefixes
  // counted from 1, and 0 means no target.
  state.linkSlots.assign(size_t{largest} + 1, 0);
  // Each record is taken as it stands and only its module file and line are
  // written back: decoding and encoding the whole record would give the same
  // bytes.
  std::string record;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    record.assign(state.targetList.View(r));
    const int kind = bookformat::GetInt16(record, 0);
    const int16_t targetId = bookformat::GetInt16(record, 102);
    const long long sequence = bookformat::GetInt32(record, 104);
    std::string file;
    long long line;
    if (record[2] == '#') {
      // The work record holds at most 12 characters of the name; a link
      // needs all of it.
      file = IncludeTargetName(record.substr(2, bookformat::kWorkTextLength));
      line = bookformat::HeldLine(record);
    } else {
      if (breakLevel < kind) {
        line = sequence - base;
      } else {
        ++modCount;
        if (modCount == 1) state.shape.firstStart = sequence;
        current = bookformat::ModuleFileName(id, modCount);
        base = sequence;
        line = 1;
      }
      record.replace(108, bookformat::kWorkFileLength, host::PadRight(current, bookformat::kWorkFileLength));
      bookformat::PutInt16(record, 120, static_cast<int16_t>(line));
      // The 16-bit field before it holds lines only up to 32767; this one keeps larger ones whole.
      bookformat::PutInt32(record, bookformat::kHeldLineOffset, static_cast<int32_t>(line));
      state.targetList.Write(r, record);
      file = host::RTrim(current);
    }
    int32_t& slot = state.linkSlots[static_cast<uint16_t>(targetId)];
    if (slot == 0) {
      state.linkPrefixes.push_back(bookformat::LinkPrefix(file, line));
      // Taken after the push, so the first prefix gets 1 and 0 stays free for an id without a
      // target.
      slot = static_cast<int32_t>(state.linkPrefixes.size());
    }
  }
  state.shape.moduleStarts = modCount;
}

// The result refers into linkPrefixes or to the static unknown prefix, so it must not be kept
// across another AssignTargets, which clears that table.
const std::string& ResolveLink(BuilderState& state, const bookformat::ObjectRecord& record, int k) {
  static const std::string kUnknown =
      std::string(1, bookformat::kLinkStart) + bookformat::kUnknownTarget + bookformat::kLinkTextStart;
  int16_t wanted = k >= 1 && k <= bookformat::kLinkSlots ? record.linkIds[static_cast<size_t>(k - 1)] : 0;
  const uint16_t id = static_cast<uint16_t>(wanted);
  // An id beyond the table belongs to no target, and without this test it would read past the end.
  const int32_t slot = id < state.linkSlots.size() ? state.linkSlots[id] : 0;
  return slot == 0 ? kUnknown : state.linkPrefixes[static_cast<size_t>(slot - 1)];
}

}  // namespace builder
