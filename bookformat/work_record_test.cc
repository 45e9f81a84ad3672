/*
 * Checks work records against literal bytes, then through a round trip, and checks how the target
 * file name is taken from #INCLUDE text. The literal bytes matter because a round trip alone would
 * also pass if encoder and decoder shared a wrong offset.
 */
#include "bookformat/work_record.h"

#include <gtest/gtest.h>

#include "host/basic_text.h"

namespace bookformat {
namespace {

TEST(WorkRecord, FieldsSitAtTheirOffsets) {
  WorkRecord r;
  r.kind = kIncludeKind;
  r.text = "#INCLUDE PIC.PCX";
  r.targetId = 7;
  r.sequence = 0x01020304;
  r.file = "PIC.PCX";
  r.line = 1;
  std::string b = EncodeWorkRecord(r);
  ASSERT_EQ(b.size(), 122u);
  // 199 is 0xC7. The explicit length keeps the zero byte, at which a plain C string would end.
  EXPECT_EQ(b.substr(0, 2), std::string("\xC7\x00", 2));
  EXPECT_EQ(b.substr(2, 100), host::PadRight("#INCLUDE PIC.PCX", 100));
  EXPECT_EQ(b.substr(102, 6), std::string("\x07\x00\x04\x03\x02\x01", 6));
  EXPECT_EQ(b.substr(108, 14), std::string("PIC.PCX     \x01\x00", 14));
  WorkRecord back = DecodeWorkRecord(b);
  EXPECT_EQ(back.kind, 199);
  EXPECT_EQ(back.targetId, 7);
  EXPECT_EQ(back.sequence, 0x01020304);
  // Decoding keeps the blank padding; WorkRecordTargetFile is what trims it.
  EXPECT_EQ(back.file, "PIC.PCX     ");
  EXPECT_EQ(back.line, 1);
  std::string k = EncodeKeywordRecord(r);
  ASSERT_EQ(k.size(), 124u);
  EXPECT_EQ(k.substr(0, 122), b);
  EXPECT_EQ(k.substr(122), std::string(2, '\0'));
  // A sequence beyond 16 bits survives.
  r.sequence = 40000;
  EXPECT_EQ(DecodeWorkRecord(EncodeWorkRecord(r)).sequence, 40000);
  // A held record carries the line in 32 bits as well; the 16-bit field its
  // low bits.
  r.line = 70000;
  std::string held = EncodeHeldRecord(r);
  ASSERT_EQ(held.size(), 126u);
  // 70000 is 0x00011170, so the 16-bit field holds 70 11 and the 32-bit field behind it 70 11 01
  // 00.
  EXPECT_EQ(held.substr(120, 6), std::string("\x70\x11\x70\x11\x01\x00", 6));
  EXPECT_EQ(HeldLine(held), 70000);
  EXPECT_EQ(DecodeWorkRecord(held).line, 70000);
  // Cut to 122 bytes the record no longer counts as held, and the line comes from the 16-bit field
  // as 4464.
  EXPECT_EQ(DecodeWorkRecord(held.substr(0, 122)).line, 70000 - 65536);
}

TEST(WorkRecord, AnIncludeTargetKeepsItsWholeName) {
  struct Case {
    std::string text;
    std::string name, fileName;
  } cases[] = {
      {"#INCLUDE  PIC.PCX  the picture", "PIC.PCX", "PIC.PCX"},
      {"#include pics\\pic.pcx", "pics\\pic.pcx", "pic.pcx"},
      {"#INCLUDE ../art/a-rather-long-picture-name.pcx", "../art/a-rather-long-picture-name.pcx",
       "a-rather-long-picture-name.pcx"},
      {"#INCLUDE", "", ""},
  };
  for (const auto& c : cases) {
    // Padded to 98 bytes, as in an object record, the bare "#INCLUDE" has only blanks from column
    // 9 on and gives an empty name.
    EXPECT_EQ(IncludeName(host::PadRight(c.text, 98)), c.name) << c.text;
    EXPECT_EQ(IncludeFileName(host::PadRight(c.text, 98)), c.fileName) << c.text;
  }
  // The 12-byte field cuts a long name; the target file comes from the text.
  WorkRecord r;
  r.kind = kIncludeKind;
  r.text = host::PadRight(cases[2].text, 98) + "  ";
  r.file = cases[2].fileName;
  WorkRecord back = DecodeWorkRecord(EncodeWorkRecord(r));
  EXPECT_EQ(back.file, "a-rather-lon");
  EXPECT_EQ(WorkRecordTargetFile(back), "a-rather-long-picture-name.pcx");
  WorkRecord heading;
  heading.kind = 2;
  heading.text = "Intro";
  heading.file = "ZDT00001.ZDX";
  // Kind 2 is no #INCLUDE, so the name comes from the file field, which its 12 characters fill
  // exactly.
  EXPECT_EQ(WorkRecordTargetFile(DecodeWorkRecord(EncodeWorkRecord(heading))), "ZDT00001.ZDX");
}

}  // namespace
}  // namespace bookformat
