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
#include "host/run_error.h"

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

// The index held in memory must reach what the merge on disk reaches:
// after every load the same screen output as the streaming merge (figures,
// "Word Count"), on a terminal and on a pipe; in the end the same index file,
// also when it outgrows memory on the way and streams from then on.  The
// loads are those of a run (one group each, a group again when its buffer
// was full, an empty load) and some a run never makes (a lower group; with
// one limit also loads of several groups, which the DOS sort, by word
// only, does not order, so that only the two merges are compared there),
// with words that agree in their first eight or twenty bytes and loads of
// thousands of distinct words.
TEST_F(MergeTest, HeldIndexGivesWhatTheStreamingMergeGives) {
  const std::string streamDir = dir_.Path("stream");
  fs::create_directories(streamDir);
  IndexerNames streamNames = names_;
  streamNames.indexName = streamDir + "/BOOK.IDX";
  streamNames.workFile = streamDir + "/WORK.$W$";
  std::mt19937 random(2184);
  auto word = [&] {
    switch (random() % 4) {
      case 0: return std::string("PREFIXED") + "ABC"[random() % 3] + std::string(random() % 3, 'Z');
      case 1: return std::string("ABCDEFGHIJKLMNOPQRST").substr(0, 19 + random() % 2) + "XY"[random() % 2];
      case 2: return std::string(1, "!AZ"[random() % 3]) + std::to_string(random() % 3000);
      default:
        std::string w;
        for (size_t n = 2 + random() % 9; n > 0; --n) w += static_cast<char>('A' + random() % 26);
        return w;
    }
  };
  for (bool terminal : {true, false}) {
    for (long long limit : {0LL, 50LL, 4000LL, 1LL << 40}) {
      SCOPED_TRACE("terminal " + std::to_string(terminal) + " limit " + std::to_string(limit));
      RecordingConsole heldConsole(terminal), streamConsole(terminal);
      Screen heldScreen(heldConsole), streamScreen(streamConsole);
      LiteralIndex literal;
      fs::remove(names_.indexName);
      fs::remove(streamNames.indexName);
      MergedIndex held(limit);
      int group = 0;
      for (int load = 0; load < 30; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        // Mostly the next group or the same one again; now and then an
        // empty load, a lower group or a load of three groups.
        const int kind = static_cast<int>(random() % 10);
        if (kind < 5) group += 1 + static_cast<int>(random() % 3);
        const int low = kind == 8 ? std::max(0, group - 5) : group;
        const int groups = kind == 9 && limit == 4000 ? 3 : 1;
        const long count = kind == 7 ? 0 : static_cast<long>(random() % (load % 5 == 4 ? 3000 : 400));
        std::vector<IndexRecord> entries(1);
        WordBuffer buffer(count + 1);
        for (long i = 0; i < count; ++i) {
          const std::string w = word();
          const int g = low + static_cast<int>(random() % groups);
          const int module = 64 * g + 1 + static_cast<int>(random() % 64);
          entries.push_back({host::PadRight(w.substr(0, 20), 20), static_cast<int16_t>(g),
                             bookformat::SlotBitmap(module - 64 * g)});
          buffer.Add(w, ModuleTemplate(module));
        }
        literal.SortAndMerge(entries);
        held.Merge(buffer, names_, heldScreen);
        SortAndMerge(buffer, streamNames, streamScreen);
        ASSERT_EQ(Take(heldConsole), Take(streamConsole));
        EXPECT_TRUE(fs::exists(names_.indexName));
        EXPECT_FALSE(fs::exists(names_.workFile));
        // Once streaming, the index file is the index after every load.
        if (!held.Held()) {
          ASSERT_EQ(host::ReadFileBytes(names_.indexName), host::ReadFileBytes(streamNames.indexName));
        }
      }
      EXPECT_EQ(held.Held(), limit > 100000);
      held.WriteHeld(names_);
      std::string expected;
      for (const IndexRecord& r : literal.records) expected += bookformat::EncodeIndexRecord(r);
      if (limit != 4000) {
        ASSERT_EQ(host::ReadFileBytes(streamNames.indexName), expected);
      }
      ASSERT_EQ(host::ReadFileBytes(names_.indexName), host::ReadFileBytes(streamNames.indexName));
    }
  }
}

// A failure before the first merge leaves no index, as the streaming merge
// does; an index without a single record is still written once a merge has
// run.
TEST_F(MergeTest, HeldIndexIsWrittenOnceAMergeHasRun) {
  RecordingConsole console;
  Screen screen(console);
  MergedIndex held(1000);
  held.WriteHeld(names_);
  EXPECT_FALSE(fs::exists(names_.indexName));
  WordBuffer empty(10);
  held.Merge(empty, names_, screen);
  EXPECT_EQ(Take(console), "Word Count  0");
  held.WriteHeld(names_);
  EXPECT_EQ(host::ReadFileBytes(names_.indexName), "");
}

// A work file that cannot be made stops the run at its first merge, whether
// or not the merge needs it.
TEST_F(MergeTest, HeldIndexStillNeedsAWorkFileItCanMake) {
  RecordingConsole console;
  Screen screen(console);
  IndexerNames names = names_;
  names.workFile = dir_.Path("missing/WORK.$W$");
  MergedIndex held(1000);
  WordBuffer buffer(10);
  buffer.Add("WORD", ModuleTemplate(1));
  EXPECT_THROW(held.Merge(buffer, names, screen), host::RunError);
  EXPECT_EQ(Take(console), "");
}

TEST_F(MergeTest, WarnsWhenTheWorkFileIsMissingAndKeepsTheIndex) {
  bookformat::WriteIndexFile(names_.indexName, {IndexRecord{"OLD", 0, bookformat::SlotBitmap(1)}});
  const std::string before = host::ReadFileBytes(names_.indexName);
  RecordingConsole console(true);
  Screen screen(console);
  CopyWorkOntoIndex(names_, screen);
  EXPECT_EQ(Take(console), "\n" + names_.workFile + "\n^   Warning: file not found<BEEP>");
  EXPECT_EQ(console.messages, "Warning: file not found: " + names_.workFile + "\n");
  EXPECT_EQ(host::ReadFileBytes(names_.indexName), before);
}

}  // namespace
}  // namespace indexer
