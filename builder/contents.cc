#include "builder/contents.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "bookformat/book_names.h"
#include "bookformat/markup.h"
#include "bookformat/object_record.h"
#include "bookformat/work_record.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "host/basic_text.h"

namespace builder {

namespace {

// A contents or keyword index line: the link, the text padded to 74 or 76,
// the marks and the line end.
constexpr size_t kEntryBytes = 104;

// entries: how many lines the file will hold at most, for room ahead.
std::unique_ptr<BookFile> CreateAnew(BuilderState& state, const std::string& name, size_t entries) {
  auto file = std::make_unique<BookFile>(state.output, name);
  file->Reserve(entries * kEntryBytes);
  return file;
}

bool IsMark(char c) {
  return c == bookformat::kLinkStart || c == bookformat::kLinkEnd || c == bookformat::kKeywordStart ||
         c == bookformat::kKeywordEnd;
}

// CleanText of text, appended to out.
void AppendClean(std::string& out, std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  size_t last = text.find_last_not_of(' ');
  // Every byte is stored and the end moved past those that stay: no branch
  // per byte, and the storage grows once.
  const size_t start = out.size();
  out.resize(start + (last - first + 1));
  char* end = out.data() + start;
  for (char c : text.substr(first, last - first + 1)) {
    *end = c;
    end += IsMark(c) ? 0 : 1;
  }
  out.resize(static_cast<size_t>(end - out.data()));
}

// 0x11 file "," line 0x16: the front of an entry, into a cleared line.
void StartEntry(std::string& line, std::string_view file, long long targetLine) {
  line.clear();
  line += bookformat::kLinkStart;
  line += host::RTrim(file);
  line += ',';
  line += std::to_string(targetLine);
  line += bookformat::kLinkTextStart;
}

void ListKeywordFile(BuilderState& state, const std::string& path) {
  std::string name = common::StripPath(path);
  state.moduleList->WriteLine(host::PadRight(name, bookformat::kModuleListWidth));
  state.packingList->WriteLine(name);
}

// The 100-byte text field of a work record.
std::string_view WorkText(std::string_view record) { return record.substr(2, bookformat::kWorkTextLength); }

}  // namespace

std::string CleanText(const std::string& text) {
  std::string out;
  AppendClean(out, text);
  return out;
}

void WriteTableOfContents(BuilderState& state) {
  ShowPhase(state, "Generating table of contents");
  auto out = CreateAnew(state, state.names.tocFile, bookformat::kTocEntriesPerFile + 8);
  out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, host::RTrim(state.bookTitle)));
  for (const std::string& about : state.bookAboutLines)
    out->WriteLine(bookformat::ControlLine(bookformat::kAboutLetter, host::RTrim(about)));
  out->WriteLine(host::Space(29) + "Table of contents");
  out->WriteLine("");
  int entries = 0, fileNo = 0;
  std::string line;
  const long long n = state.targetCount;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    const std::string_view record = state.targetList.View(r);
    const int kind = bookformat::GetInt16(record, 0);
    if (kind < 1 || kind > 8) continue;
    StartEntry(line, std::string_view(record).substr(108, bookformat::kWorkFileLength), bookformat::HeldLine(record));
    // (2 x level - 1) blanks and the heading, padded or cut to 74.
    const size_t textStart = line.size();
    line.append(static_cast<size_t>(2 * kind - 1), ' ');
    AppendClean(line, WorkText(record));
    line.resize(textStart + 74, ' ');
    line += bookformat::kLinkEnd;
    out->WriteLine(line);
    if (++entries > bookformat::kTocEntriesPerFile - 1) {
      out->Close();
      ++fileNo;
      out = CreateAnew(state, state.settings.destDir + bookformat::TocContinuationName(fileNo), bookformat::kTocEntriesPerFile + 8);
      // The title as the scan left it: continuation files repeat it untrimmed.
      out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, state.bookTitle));
      out->WriteLine(host::Space(24) + "Table of contents (continued)");
      out->WriteLine("");
      entries = 0;
    }
  }
  out->Close();
}

namespace {

// Eight bytes with the letters a-z in capitals (and nothing else changed),
// all at once.
uint64_t CapitalsOf(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t low7 = bytes & ~kHigh;  // no byte carries into the next below
  const uint64_t atLeastA = low7 + kOnes * (0x80 - 'a');
  const uint64_t aboveZ = low7 + kOnes * (0x80 - 'z' - 1);
  const uint64_t small = atLeastA & ~aboveZ & ~bytes & kHigh;  // 0x80 in each byte a-z
  return bytes - (small >> 2);
}

}  // namespace

void SortKeywords(BuilderState& state) {
  ShowPhase(state, "Preparing keyword index");
  const long long n = state.keywordCount;
  const size_t width = bookformat::kWorkTextLength, length = bookformat::kHeldRecordLength;
  // The sort moves record numbers, step for step as the disk sort moved
  // records, so equal keywords end in the same order.  Keywords compare in
  // capitals (of a-z only, as everywhere in the kit): each is held as
  // big-endian 64-bit words, zero-padded (alike for all, so the order is
  // that of the bytes), which compare as the bytes do; an entry carries its
  // first word, so most comparisons never leave the list.
  constexpr size_t kWords = (bookformat::kWorkTextLength + 7) / 8;
  const std::string& records = state.keywordList.Bytes();
  std::vector<uint64_t> keys(static_cast<size_t>(n) * kWords);
  for (long long r = 1; r <= n; ++r) {
    char text[kWords * 8] = {};
    std::memcpy(text, records.data() + static_cast<size_t>(r - 1) * length + 2, width);
    uint64_t* key = keys.data() + static_cast<size_t>(r - 1) * kWords;
    for (size_t w = 0; w < kWords; ++w) {
      uint64_t word;
      std::memcpy(&word, text + 8 * w, 8);
      key[w] = __builtin_bswap64(CapitalsOf(word));
    }
  }
  struct Entry {
    uint64_t head;
    int32_t record;
  };
  auto keyOf = [&](const Entry& e) { return keys.data() + static_cast<size_t>(e.record - 1) * kWords; };
  // B <= A, as comparing the two keywords in capitals byte by byte says.
  auto inOrder = [&](const Entry& b, const Entry& a) {
    if (b.head != a.head) return b.head < a.head;
    const uint64_t *kb = keyOf(b), *ka = keyOf(a);
    for (size_t w = 1; w < kWords; ++w)
      if (kb[w] != ka[w]) return kb[w] < ka[w];
    return true;
  };
  std::vector<Entry> at(static_cast<size_t>(n) + 1);  // at[position], from 1
  for (long long i = 1; i <= n; ++i) {
    at[static_cast<size_t>(i)] = {keys[static_cast<size_t>(i - 1) * kWords], static_cast<int32_t>(i)};
  }
  long long gap = n;
  while (gap != 0) {
    ShowProgress(state, n - gap, n);
    gap /= 2;
    for (long long i = 1; i <= n - gap; ++i) {
      long long j = i;
      do {
        // B = record j, A = record j + gap: stop when B <= A, else exchange.
        Entry& b = at[static_cast<size_t>(j)];
        Entry& a = at[static_cast<size_t>(j + gap)];
        if (inOrder(b, a)) break;
        std::swap(b, a);
        j -= gap;
      } while (j > 0);
    }
  }
  state.keywordOrder.clear();
  state.keywordOrder.reserve(static_cast<size_t>(n));
  for (long long i = 1; i <= n; ++i) state.keywordOrder.push_back(at[static_cast<size_t>(i)].record);
}

void WriteKeywordIndex(BuilderState& state) {
  ShowPhase(state, "Generating keyword index");
  int entries = 0, fileNo = 0;
  auto out = CreateAnew(state, state.names.keywordFile, bookformat::kKeywordsPerFile + 1);
  out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, "Keyword Index"));
  ListKeywordFile(state, state.names.keywordFile);
  const long long n = state.keywordCount;
  const std::string_view records(state.keywordList.Bytes());
  std::string line;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    const size_t at = static_cast<size_t>(state.keywordOrder[static_cast<size_t>(r - 1)] - 1);
    std::string_view record = records.substr(at * bookformat::kHeldRecordLength, bookformat::kHeldRecordLength);
    StartEntry(line, record.substr(108, bookformat::kWorkFileLength), bookformat::HeldLine(record));
    // The keyword, blanks up to 76 when it is shorter.
    const size_t textStart = line.size();
    AppendClean(line, WorkText(record));
    if (line.size() - textStart < 76) line.resize(textStart + 76, ' ');
    line += bookformat::kLinkEnd;
    out->WriteLine(line);
    if (++entries > bookformat::kKeywordsPerFile - 1) {
      out->Close();
      ++fileNo;
      std::string next =
          state.settings.destDir + bookformat::KeywordContinuationName(state.settings.uniqueId, fileNo);
      out = CreateAnew(state, next, bookformat::kKeywordsPerFile + 1);
      out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, "Keyword Index (continued)"));
      entries = 0;
      ListKeywordFile(state, next);
    }
  }
  out->Close();
}

}  // namespace builder
