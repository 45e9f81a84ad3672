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
      EXPECT_EQ(byKey < 0, raw < 0);
      EXPECT_EQ(byKey == 0, raw == 0);
    }
}

TEST(WordBuffer, StoresWordsCutOrPaddedWithTheModulesBitmap) {
  WordBuffer buffer(2);
  buffer.Add("ABCDEFGHIJKLMNOPQRSTUVWXYZ", ModuleTemplate(70));
  buffer.Add("AB", ModuleTemplate(64));
  EXPECT_TRUE(buffer.Full());
  bookformat::IndexRecord first = bookformat::DecodeIndexRecord({buffer.Entry(1).data(), 30});
  EXPECT_EQ(first.word, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(first.group, 1);
  EXPECT_EQ(first.moduleBits, bookformat::SlotBitmap(6));
  bookformat::IndexRecord second = bookformat::DecodeIndexRecord({buffer.Entry(2).data(), 30});
  EXPECT_EQ(second.word, "AB                  ");
  EXPECT_EQ(second.group, 0);
  EXPECT_EQ(second.moduleBits, bookformat::SlotBitmap(64));
}

}  // namespace
}  // namespace indexer
