/*
 * Checks the index record from the bit level up to whole files: module numbers against groups,
 * slots and bitmaps, then the stored bytes and the key, then the sort order, and last the reading
 * of files cut at an arbitrary length. Expected bytes are written out by hand where possible, so
 * that an error made alike in the encoder and the decoder still shows.
 */
#include "bookformat/index_record.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace bookformat {
namespace {

ModuleBitmap Bytes(std::initializer_list<int> b) {
  // The braces zero the bytes that the list leaves out; a list may hold at most eight values,
  // since the index is not checked.
  ModuleBitmap m{};
  size_t i = 0;
  for (int v : b) m[i++] = static_cast<uint8_t>(v);
  return m;
}

TEST(IndexRecord, ModulesMapToGroupSlotAndBitmap) {
  struct Case {
    int module, group, slot;
    ModuleBitmap bits;
  } cases[] = {
      {1, 0, 1, Bytes({0, 0, 0, 0, 0, 0, 0, 0x01})},   {8, 0, 8, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80})},
      {9, 0, 9, Bytes({0, 0, 0, 0, 0, 0, 0x01, 0})},   {64, 0, 64, Bytes({0x80, 0, 0, 0, 0, 0, 0, 0})},
      {65, 1, 1, Bytes({0, 0, 0, 0, 0, 0, 0, 0x01})},  {70, 1, 6, Bytes({0, 0, 0, 0, 0, 0, 0, 0x20})},
      {32767, 511, 63, Bytes({0x40, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModuleGroup(c.module), c.group) << c.module;
    int slot = c.module - 64 * c.group;
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(SlotBitmap(slot), c.bits) << c.module;
    EXPECT_EQ(ModuleAt(c.group, c.bits, slot), c.module) << c.module;
    // These slots include neighbours at both ends of a byte and of the bitmap, so a bit set in the
    // wrong place is noticed.
    for (int other : {1, 2, 9, 57, 64})
      if (other != slot) {
        EXPECT_EQ(ModuleAt(c.group, c.bits, other), 0) << c.module << " " << other;
      }
  }
  EXPECT_EQ(SlotBitmap(0), ModuleBitmap{});
  EXPECT_EQ(SlotBitmap(65), ModuleBitmap{});
  EXPECT_EQ(ModuleAt(0, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 65), 0);
}

TEST(IndexRecord, BitmapsOfOneGroupCombineByteWise) {
  ModuleBitmap all{};
  for (int s = 1; s <= 64; ++s) all = OrBitmaps(all, SlotBitmap(s));
  EXPECT_EQ(all, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  ModuleBitmap some = OrBitmaps(SlotBitmap(3), SlotBitmap(12));
  EXPECT_EQ(some, Bytes({0, 0, 0, 0, 0, 0, 0x08, 0x04}));
  std::vector<int> listed;
  // ModuleAt returns 0 for a clear slot, which the condition skips; in group 2 slots 3 and 12 give
  // 128 + 3 = 131 and 128 + 12 = 140.
  for (int s = 1; s <= 64; ++s)
    if (int m = ModuleAt(2, some, s)) listed.push_back(m);
  EXPECT_EQ(listed, (std::vector<int>{131, 140}));
}

TEST(IndexRecord, FieldsAndKeyAsStored) {
  IndexRecord r;
  r.word = "ZDT";
  r.group = 258;
  r.moduleBits = SlotBitmap(9);
  std::string b = EncodeIndexRecord(r);
  ASSERT_EQ(b.size(), 30u);
  // 258 is 0x0102, stored low byte first as 02 01. Slot 9 sets bit 0 of the bitmap's second last
  // byte, offset 28. The explicit length 10 is needed because the literal holds zero bytes, at
  // which a plain conversion would stop.
  EXPECT_EQ(b, "ZDT" + std::string(17, ' ') + std::string("\x02\x01\0\0\0\0\0\0\x01\0", 10));
  IndexRecord back = DecodeIndexRecord(b);
  EXPECT_EQ(back.word, "ZDT" + std::string(17, ' '));
  EXPECT_EQ(back.group, 258);
  EXPECT_EQ(back.moduleBits, r.moduleBits);
  EXPECT_EQ(RecordKey(r), "ZDT                 00258");
  // A word of 20 characters has no blank; a longer one is cut.
  r.word = "ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(EncodeIndexRecord(r).substr(0, 21), "ABCDEFGHIJKLMNOPQRST\x02");
  r.word = "ABCDEFGHIJKLMNOPQRSTUVW";
  EXPECT_EQ(RecordKey(r), "ABCDEFGHIJKLMNOPQRST00258");
}

TEST(IndexRecord, KeysSortAsUnsignedBytes) {
  auto key = [](const std::string& w, int16_t g) {
    IndexRecord r;
    r.word = w;
    r.group = g;
    return RecordKey(r);
  };
  // "AB" with group 10 comes before "ABC" with group 0 because the blank that pads the shorter
  // word is less than "C"; the group decides only between equal words.
  std::vector<std::string> ascending = {key("AB", 0), key("AB", 1), key("AB", 10), key("ABC", 0),
                                        key("AC", 0), key("Z~", 511), RecordKey(EndOfInputRecord())};
  for (size_t i = 1; i < ascending.size(); ++i) EXPECT_LT(ascending[i - 1], ascending[i]) << i;
  // Starting from the reverse order makes the sort move the keys; std::string compares chars as
  // unsigned bytes, so 0xFE lands last.
  std::vector<std::string> shuffled(ascending.rbegin(), ascending.rend());
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, ascending);
  EXPECT_EQ(RecordKey(EndOfInputRecord()), std::string(20, '\xFE') + "32767");
}

TEST(IndexFile, EveryPrefixOfAnIndexReads) {
  // The same word in modules 3 and 70: two records, groups 0 and 1.
  IndexRecord a{"WORD", 0, SlotBitmap(3)}, b{"WORD", 1, SlotBitmap(70 - 64)};
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  std::string file = dir.Path("ZDT.IDX");
  WriteIndexFile(file, {a, b});
  auto both = ReadIndexFile(file);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].moduleBits[7], 0x04);
  EXPECT_EQ(both[1].moduleBits[7], 0x20);
  std::string whole = EncodeIndexRecord(a) + EncodeIndexRecord(b);
  for (size_t length = 0; length <= whole.size(); ++length) {
    dir.Write("ZDT.IDX", whole.substr(0, length));
    auto got = ReadIndexFile(file);
    size_t complete = length / 30, partial = length % 30;
    ASSERT_EQ(static_cast<long long>(got.size()), IndexRecordCount(static_cast<long long>(length)));
    // A tail of exactly 15 bytes is a tie and goes to the even count: 15 bytes give 0.5 and 0
    // records, 45 bytes give 1.5 and 2 records.
    ASSERT_EQ(got.size(), complete + (partial > 15 || (partial == 15 && complete % 2 == 1) ? 1 : 0)) << length;
    if (complete >= 1) {
      ASSERT_EQ(RecordKey(got[0]), RecordKey(a));
    }
    if (got.size() > complete) {  // the tail reads as its bytes followed by zeros
      ASSERT_EQ(EncodeIndexRecord(got.back()), whole.substr(complete * 30, partial) + std::string(30 - partial, '\0'))
          << length;
    }
  }
}

}  // namespace
}  // namespace bookformat
