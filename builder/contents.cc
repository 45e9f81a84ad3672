#include "builder/contents.h"

#include <cstring>
#include <vector>

#include "bookformat/book_names.h"
#include "bookformat/markup.h"
#include "bookformat/work_record.h"
#include "builder/file_names.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "host/basic_text.h"

namespace builder {

namespace {

std::unique_ptr<BufferedOutput> CreateAnew(const std::string& name) {
  DeleteExactFile(name);
  return std::make_unique<BufferedOutput>(name);
}

std::string Entry(const std::string& file, long line, const std::string& text) {
  return bookformat::LinkPrefix(host::RTrim(file), line) + text + bookformat::kLinkEnd;
}

void ListKeywordFile(BuilderState& state, const std::string& path) {
  std::string name = common::StripPath(path);
  state.moduleList->WriteLine(host::PadRight(name, bookformat::kModuleListWidth));
  state.packingList->WriteLine(name);
}

}  // namespace

std::string CleanText(const std::string& text) {
  std::string t = host::Trim(text);
  std::string out;
  out.reserve(t.size());
  for (char c : t)
    if (c != bookformat::kLinkStart && c != bookformat::kLinkEnd && c != bookformat::kKeywordStart &&
        c != bookformat::kKeywordEnd)
      out += c;
  return out;
}

void WriteTableOfContents(BuilderState& state) {
  ShowPhase(state, "Generating table of contents");
  auto out = CreateAnew(state.names.tocFile);
  out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, host::RTrim(state.bookTitle)));
  for (const std::string& about : state.bookAboutLines)
    out->WriteLine(bookformat::ControlLine(bookformat::kAboutLetter, host::RTrim(about)));
  out->WriteLine(host::Space(29) + "Table of contents");
  out->WriteLine("");
  int entries = 0, fileNo = 0;
  const long long n = state.targetCount;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    bookformat::WorkRecord w = bookformat::DecodeWorkRecord(state.targetList->Read(r));
    if (w.kind < 1 || w.kind > 8) continue;
    std::string text = host::PadRight(host::Space(2 * w.kind - 1) + CleanText(w.text), 74);
    out->WriteLine(Entry(w.file, w.line, text));
    if (++entries > bookformat::kTocEntriesPerFile - 1) {
      out->Close();
      ++fileNo;
      out = CreateAnew(state.settings.destDir + bookformat::TocContinuationName(fileNo));
      // The title as the scan left it: continuation files repeat it untrimmed.
      out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, state.bookTitle));
      out->WriteLine(host::Space(24) + "Table of contents (continued)");
      out->WriteLine("");
      entries = 0;
    }
  }
  out->Close();
}

void SortKeywords(BuilderState& state) {
  ShowPhase(state, "Preparing keyword index");
  const long long n = state.keywordCount;
  // The whole list in memory, each record with its sort key (the text in
  // capitals); the procedure is the one the disk sort ran, step for step.
  struct Item {
    std::string key;
    std::string record;
  };
  std::vector<Item> items(static_cast<size_t>(n) + 1);
  for (long long r = 1; r <= n; ++r) {
    Item& it = items[static_cast<size_t>(r)];
    it.record = state.keywordList->Read(r);
    it.key = host::UCase(it.record.substr(2, bookformat::kWorkTextLength));
  }
  long long gap = n;
  while (gap != 0) {
    ShowProgress(state, n - gap, n);
    gap /= 2;
    for (long long i = 1; i <= n - gap; ++i) {
      long long j = i;
      do {
        Item& a = items[static_cast<size_t>(j + gap)];
        Item& b = items[static_cast<size_t>(j)];
        if (std::memcmp(b.key.data(), a.key.data(), bookformat::kWorkTextLength) <= 0) break;
        std::swap(a, b);
        j -= gap;
      } while (j > 0);
    }
  }
  for (long long r = 1; r <= n; ++r) state.keywordList->Write(r, items[static_cast<size_t>(r)].record);
}

void WriteKeywordIndex(BuilderState& state) {
  ShowPhase(state, "Generating keyword index");
  int entries = 0, fileNo = 0;
  auto out = CreateAnew(state.names.keywordFile);
  out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, "Keyword Index"));
  ListKeywordFile(state, state.names.keywordFile);
  const long long n = state.keywordCount;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    bookformat::WorkRecord w = bookformat::DecodeWorkRecord(state.keywordList->Read(r));
    std::string t = CleanText(w.text);
    if (t.size() < 76) t = host::PadRight(t, 76);
    out->WriteLine(Entry(w.file, w.line, t));
    if (++entries > bookformat::kKeywordsPerFile - 1) {
      out->Close();
      ++fileNo;
      std::string next =
          state.settings.destDir + bookformat::KeywordContinuationName(state.settings.uniqueId, fileNo);
      out = CreateAnew(next);
      out->WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, "Keyword Index (continued)"));
      entries = 0;
      ListKeywordFile(state, next);
    }
  }
  out->Close();
}

}  // namespace builder
