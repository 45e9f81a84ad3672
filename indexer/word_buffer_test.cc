/*
 * Raw byte comparison is checked pair by pair against the string order of RecordKey, and the
 * buffer's folding, counting, sorting and clearing are checked through its public calls. Entries
 * go in through Add with the template of their module, and SortedWords gives back one record for
 * each different key. The entry counts of those records must add up to the number of Add calls.
 */
#include "indexer/word_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace indexer {
namespace {

bookformat::IndexRecord Make(const std::string& word, int16_t group) {
  bookformat::IndexRecord r;
  r.word = word;
  r.group = group;
  return r;
}

// The merge compares raw records; the order must be that of RecordKey.
TEST(CompareRecords, OrdersAsRecordKeyDoes) {
  // Groups 9 and 10 would change places if compared as unpadded text, and 255 and 256 if the low
  // group byte were compared first. The two 20-letter words differ in their last byte alone, which
  // is in the final four-byte step of CompareRecords.
  std::vector<bookformat::IndexRecord> records = {
      Make("ABC", 0),  Make("AB", 1),   Make("AB", 0),    Make("AB", 10),  Make("AB", 9),
      Make("A-B", 3),  Make("ZZ", 511), Make("AB|", 0),   Make("B", 256),  Make("ABCDEFGHIJKLMNOPQRST", 2),
      Make("~~", 0),   Make("!X", 4),   Make("AB", 255),  Make("AB", 256), Make("ABCDEFGHIJKLMNOPQRSS", 7),
  };
  records.push_back(bookformat::EndOfInputRecord());
  for (const auto& a : records)
    for (const auto& b : records) {
      SCOPED_TRACE(bookformat::RecordKey(a) + " / " + bookformat::RecordKey(b));
      int byKey = bookformat::RecordKey(a).compare(bookformat::RecordKey(b));
      int raw = CompareRecords(ToRawRecord(a), ToRawRecord(b));
      // Only the signs can agree: one side returns a string comparison, the other -1, 1 or a
      // difference of groups.
      EXPECT_EQ(byKey < 0, raw < 0);
      EXPECT_EQ(byKey == 0, raw == 0);
    }
}

TEST(WordBuffer, FoldsEntriesOfAWordAndCountsThemAll) {
  WordBuffer buffer(4);
  // Cut to 20 bytes, this word and the one ending in XX are the same key. Modules 70 and 72 share
  // group 1 as slots 6 and 8, so one record with two bits remains.
  buffer.Add("ABCDEFGHIJKLMNOPQRSTUVWXYZ", ModuleTemplate(70));
  buffer.Add("AB", ModuleTemplate(71));
  buffer.Add("ABCDEFGHIJKLMNOPQRSTXX", ModuleTemplate(72));
  EXPECT_FALSE(buffer.Full());
  // The same word from the same module adds no bit but still counts, so the buffer is full with
  // four entries and only two words.
  buffer.Add("AB", ModuleTemplate(71));
  EXPECT_TRUE(buffer.Full());
  EXPECT_EQ(buffer.Count(), 4);
  const auto& words = buffer.SortedWords();
  ASSERT_EQ(words.size(), 2u);
  bookformat::IndexRecord first = bookformat::DecodeIndexRecord({words[0].record.data(), 30});
  EXPECT_EQ(first.word, "AB                  ");
  EXPECT_EQ(first.group, 1);
  EXPECT_EQ(first.moduleBits, bookformat::SlotBitmap(7));
  EXPECT_EQ(words[0].entries, 2);
  bookformat::IndexRecord second = bookformat::DecodeIndexRecord({words[1].record.data(), 30});
  EXPECT_EQ(second.word, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(second.moduleBits, bookformat::OrBitmaps(bookformat::SlotBitmap(6), bookformat::SlotBitmap(8)));
  EXPECT_EQ(words[1].entries, 2);
  buffer.Clear();
  EXPECT_EQ(buffer.Count(), 0);
  EXPECT_TRUE(buffer.SortedWords().empty());
}

TEST(WordBuffer, KeepsEveryWordOfALargeLoad) {
  WordBuffer buffer(1 << 20);
  // 30000 is 3 * 9973 + 81, so words W0 to W80 come four times and the others three times. Modules
  // 1 to 64 must fall in one group, or a word would give several records.
  for (int i = 0; i < 30000; ++i) buffer.Add("W" + std::to_string(i % 9973), ModuleTemplate(1 + i % 64));
  const auto& words = buffer.SortedWords();
  ASSERT_EQ(words.size(), 9973u);
  long entries = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    entries += words[i].entries;
    if (i > 0) {
      // Strictly less also rules out two records with the same key.
      EXPECT_LT(CompareRecords(words[i - 1].record, words[i].record), 0);
    }
  }
  EXPECT_EQ(entries, 30000);
}

}  // namespace
}  // namespace indexer
