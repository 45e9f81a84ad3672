#include "indexer/merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <utility>

#include "bookformat/index_record.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/recording_console.h"
#include "tests/support/temp_directory.h"

namespace indexer {
namespace {

namespace fs = std::filesystem;
using bookformat::IndexRecord;

using host::RecordingConsole;

// What the console showed since the last look.
std::string Take(RecordingConsole& console) { return std::exchange(console.transcript, {}); }

// The sort and merge as the DOS program did it: every entry in the buffer, a
// Shell sort on the word, then the merge of the index with the buffer, folding
// equal entries as they are taken, up to the end-of-input key on both sides.
struct LiteralIndex {
  std::vector<IndexRecord> records;
  std::vector<long long> figures;  // the "Merging" figure of every comparison

  // entries[1 ... count]; entries[0] is not used.
  void SortAndMerge(std::vector<IndexRecord> entries) {
    const long count = static_cast<long>(entries.size()) - 1;
    for (long gap = count / 2; gap > 0; gap /= 2) {
      bool exchanged;
      do {
        exchanged = false;
        for (long i = 1; i <= count - gap; ++i)
          if (entries[i].word > entries[i + gap].word) {
            std::swap(entries[i], entries[i + gap]);
            exchanged = true;
          }
      } while (exchanged);
    }

    const IndexRecord end = bookformat::EndOfInputRecord();
    const std::string endKey = bookformat::RecordKey(end);
    std::vector<IndexRecord> out;
    size_t read = 0;
    long p = 0;
    IndexRecord a, f;
    auto readA = [&] { a = read < records.size() ? records[read++] : end; };
    auto takeF = [&] {
      if (p < count) {
        f = entries[++p];
        while (p < count && entries[p + 1].word == f.word && entries[p + 1].group == f.group)
          f.moduleBits = bookformat::OrBitmaps(f.moduleBits, entries[++p].moduleBits);
      } else {
        f = end;
      }
    };
    readA();
    takeF();
    figures.clear();
    for (;;) {
      std::string keyA = bookformat::RecordKey(a), keyF = bookformat::RecordKey(f);
      if (keyA == endKey && keyF == endKey) break;
      if (count > 0) figures.push_back(100LL * p / count);
      if (keyA == keyF) {
        a.moduleBits = bookformat::OrBitmaps(a.moduleBits, f.moduleBits);
        takeF();
      } else if (keyA < keyF) {
        out.push_back(a);
        readA();
      } else {
        out.push_back(f);
        takeF();
      }
    }
    records = out;
  }
};

// The figures a terminal shows in turn: each value once, as it changes.
std::vector<long long> Distinct(const std::vector<long long>& figures) {
  std::vector<long long> shown;
  for (long long f : figures)
    if (shown.empty() || shown.back() != f) shown.push_back(f);
  return shown;
}

std::vector<long long> ShownFigures(const std::string& text) {
  std::vector<long long> shown;
  static const std::regex merging("Merging  ([0-9]+) % complete\\.  ");
  for (std::sregex_iterator it(text.begin(), text.end(), merging), end; it != end; ++it)
    shown.push_back(std::stoll((*it)[1]));
  return shown;
}

class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    names_.indexName = dir_.Path("BOOK.IDX");
    names_.workName = dir_.Path("WORK");
    names_.workFile = names_.workName + ".$W$";
  }

  test_support::TempDirectory dir_;
  IndexerNames names_;
};

// Folding the words as they arrive and sorting only the distinct ones must
// give the index, byte for byte, and the progress figures of the Shell sort
// over every entry.
TEST_F(MergeTest, GivesTheIndexOfTheShellSortOfEveryEntry) {
  const std::vector<std::string> vocabulary = {
      "AB", "ABC", "A-B", "AB|", "A\x7f", "!!", "ZZ", "Z~", "C++", "ABCDEFGHIJKLMNOPQRST",
      "ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQRSTXY", "ABCDEFGHIJKLMNOPQRS", "AB!"};
  const int groups[] = {0, 1, 2, 255, 511};
  std::mt19937 random(1995);
  RecordingConsole console(true);
  Screen screen(console);
  for (int trial = 0; trial < 12; ++trial) {
    LiteralIndex literal;
    fs::remove(names_.indexName);
    for (int load = 0; load < 25; ++load) {
      SCOPED_TRACE("trial " + std::to_string(trial) + " load " + std::to_string(load));
      const int group = groups[random() % std::size(groups)];
      const long count = load % 7 == 3 ? 0 : static_cast<long>(random() % 300);
      std::vector<IndexRecord> entries(1);
      WordBuffer buffer(1000);
      for (long i = 0; i < count; ++i) {
        std::string word;
        if (random() % 3 == 0) {
          word = vocabulary[random() % vocabulary.size()];
        } else {
          for (size_t n = 2 + random() % 3; n > 0; --n) word += "ABC-"[random() % 4];
        }
        const int module = 64 * group + 1 + static_cast<int>(random() % 64);
        IndexRecord entry;
        entry.word = host::PadRight(word, 20);
        entry.group = static_cast<int16_t>(group);
        entry.moduleBits = bookformat::SlotBitmap(module - 64 * group);
        entries.push_back(entry);
        buffer.Add(word, ModuleTemplate(module));
      }
      literal.SortAndMerge(entries);
      SortAndMerge(buffer, names_, screen);

      std::string expected;
      for (const IndexRecord& r : literal.records) expected += bookformat::EncodeIndexRecord(r);
      ASSERT_EQ(host::ReadFileBytes(names_.indexName), expected);
      std::string shown = Take(console);
      EXPECT_EQ(ShownFigures(shown), Distinct(literal.figures)) << shown;
      EXPECT_TRUE(shown.ends_with("Word Count " + host::NumberText(static_cast<long long>(literal.records.size()), false)))
          << shown;
      EXPECT_FALSE(fs::exists(names_.workFile));
    }
  }
}

TEST_F(MergeTest, WarnsWhenTheWorkFileIsMissingAndKeepsTheIndex) {
  bookformat::WriteIndexFile(names_.indexName, {IndexRecord{"OLD", 0, bookformat::SlotBitmap(1)}});
  const std::string before = host::ReadFileBytes(names_.indexName);
  RecordingConsole console(true);
  Screen screen(console);
  CopyWorkOntoIndex(names_, screen);
  EXPECT_EQ(Take(console), "\n" + host::UCase(names_.workFile) + "\n^   Warning: file not found<BEEP>");
  EXPECT_EQ(host::ReadFileBytes(names_.indexName), before);
}

}  // namespace
}  // namespace indexer
