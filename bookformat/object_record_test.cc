/*
 * Checks the 124-byte object record at two levels: the bytes that encoding gives for one record,
 * and whole files written and read back. Sample makes records that differ, PadText gives the
 * blank-padded text that decoding returns, and Same compares two records field by field. The file
 * tests work in a temporary directory held by their fixture.
 */
#include "bookformat/object_record.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "tests/support/temp_directory.h"

namespace bookformat {
namespace {

namespace fs = std::filesystem;

std::string PadText(const std::string& text) { return host::PadRight(text, 98); }

// The numbers change with n, so a swapped or shifted record shows. For n = 1 the target id is -700
// and the links are 10 to 17; n = 4 gives 200, so both signs are met.
ObjectRecord Sample(int n) {
  ObjectRecord r;
  r.text = "Line " + std::to_string(n) + " \x11see\x10";
  r.level = static_cast<int16_t>(n % 10);
  r.targetId = static_cast<int16_t>(n * 300 - 1000);
  for (int i = 0; i < kLinkSlots; ++i) r.linkIds[static_cast<size_t>(i)] = static_cast<int16_t>(n * 10 + i);
  return r;
}

bool Same(const ObjectRecord& a, const ObjectRecord& b) {
  return a.text == b.text && a.level == b.level && a.targetId == b.targetId && a.linkIds == b.linkIds &&
         a.reserved == b.reserved;
}

TEST(ObjectRecord, FieldsSitAtTheirOffsetsLittleEndian) {
  ObjectRecord r;
  r.text = "#INCLUDE PIC.PCX";
  r.level = 9;
  r.targetId = -2;  // FFFE
  // Eight ids of 2 bytes fill offsets 102 to 117, so the last stands at 116 and the reserved bytes
  // begin at 118.
  r.linkIds = {1, 0x0102, 0, 0, 0, 0, 0, 32767};
  r.reserved = {0xAA, 0xBB, 1, 2, 3, 4};
  std::string b = EncodeObjectRecord(r);
  ASSERT_EQ(b.size(), 124u);
  EXPECT_EQ(b.substr(0, 98), "#INCLUDE PIC.PCX" + std::string(82, ' '));
  // The length is passed because a plain literal would end at its first zero byte.
  EXPECT_EQ(b.substr(98, 4), std::string("\x09\x00\xFE\xFF", 4));
  EXPECT_EQ(b.substr(102, 4), std::string("\x01\x00\x02\x01", 4));
  EXPECT_EQ(b.substr(116, 2), "\xFF\x7F");
  EXPECT_EQ(b.substr(118, 6), std::string("\xAA\xBB\x01\x02\x03\x04", 6));
  ObjectRecord back = DecodeObjectRecord(b);
  ObjectRecord expected = r;
  expected.text = PadText(r.text);
  EXPECT_TRUE(Same(back, expected));
  // A text longer than 98 bytes is cut.
  r.text = std::string(120, 'x');
  EXPECT_EQ(EncodeObjectRecord(r).substr(0, 99), std::string(98, 'x') + '\x09');
}

TEST(ObjectRecord, CountIsTheLengthOver124RoundedHalfToEven) {
  struct Case {
    // Halves go to the even count: 62 / 124 is 0.5 and gives 0, 186 is 1.5 and gives 2, 310 is 2.5
    // and gives 2 as well.
    long long length, count;
  } cases[] = {{0, 0}, {61, 0}, {62, 0}, {63, 1}, {124, 1}, {186, 2}, {310, 2}, {311, 3}, {124 * 1000, 1000}};
  for (const auto& c : cases) EXPECT_EQ(ObjectRecordCount(c.length), c.count) << c.length;
}

class ObjectFileTest : public testing::Test {
 protected:
  test_support::TempDirectory dir_{test_support::TempDirectory::kStay};
};

TEST_F(ObjectFileTest, WrittenFilesReadBackRecordForRecord) {
  std::vector<ObjectRecord> records;
  for (int n = 1; n <= 5; ++n) records.push_back(Sample(n));
  std::string file = dir_.Path("BOOK.OBJ");
  WriteObjectFile(file, records);
  EXPECT_EQ(fs::file_size(file), 5u * 124);
  auto back = ReadObjectFile(dir_.Path("book.obj"));
  ASSERT_EQ(back.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(back[i].text, PadText(records[i].text));
    EXPECT_EQ(back[i].linkIds, records[i].linkIds);
    EXPECT_EQ(back[i].targetId, records[i].targetId);
  }
  // Writing no records over the same file must also drop the five that were there.
  WriteObjectFile(file, {});
  EXPECT_TRUE(ReadObjectFile(file).empty());
}

TEST_F(ObjectFileTest, EveryPrefixOfAnObjectFileReads) {
  std::vector<ObjectRecord> records = {Sample(1), Sample(2), Sample(3)};
  std::string whole;
  for (const auto& r : records) whole += EncodeObjectRecord(r);
  std::string file = dir_.Path("CUT.OBJ");
  for (size_t length = 0; length <= whole.size(); ++length) {
    dir_.Write("CUT.OBJ", whole.substr(0, length));
    auto got = ReadObjectFile(file);
    size_t complete = length / 124, partial = length % 124;
    // A tail over half a record counts as one; exactly half counts when the number of complete
    // records is odd. Length 186 is 1 complete and 62 over, giving 2; 310 is 2 and 62, also giving
    // 2.
    ASSERT_EQ(got.size(), complete + (partial > 62 || (partial == 62 && complete % 2 == 1) ? 1 : 0)) << length;
    for (size_t i = 0; i < complete; ++i) ASSERT_TRUE(Same(got[i], DecodeObjectRecord(whole.substr(i * 124, 124)))) << length;
    if (got.size() > complete) {
      // The tail reads as the record's bytes followed by zeros.
      std::string padded = whole.substr(complete * 124, partial) + std::string(124 - partial, '\0');
      ASSERT_TRUE(Same(got.back(), DecodeObjectRecord(padded))) << length;
    }
  }
}

}  // namespace
}  // namespace bookformat
