#include "host/basic_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(BasicText, MidLeftRightCountFromOne) {
  EXPECT_EQ(Mid("ZDT.TOC", 5), "TOC");
  EXPECT_EQ(Mid("ZDT.TOC", 1, 3), "ZDT");
  EXPECT_EQ(Mid("ZDT", 9), "");
  EXPECT_EQ(Left("ZDT", 9), "ZDT");
  EXPECT_EQ(Right("ZDT.TOC", 3), "TOC");
  EXPECT_EQ(Right("ZDT", 0), "");
}

TEST(BasicText, InStrFindsFromStart) {
  EXPECT_EQ(InStr("A.B.C", "."), 2);
  EXPECT_EQ(InStr(3, "A.B.C", "."), 4);
  EXPECT_EQ(InStr("ABC", "X"), 0);
  EXPECT_EQ(InStr(9, "ABC", "A"), 0);
}

TEST(BasicText, UCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UCase("ab\x81z{"), "AB\x81Z{");
}

TEST(BasicText, TrimRemovesBlanksOnly) {
  EXPECT_EQ(Trim("  a\tb  "), "a\tb");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
}

TEST(BasicText, NumbersAsBasicPrintsThem) {
  EXPECT_EQ(Str(5), " 5");
  EXPECT_EQ(Str(-5), "-5");
  EXPECT_EQ(NumberText(42, true), " 42 ");
  EXPECT_EQ(NumberText(42, false), " 42");
}

TEST(BasicText, ValReadsLeadingNumberAndRoundsHalvesToEven) {
  EXPECT_EQ(Val("  -12.5xyz"), -12.5);
  EXPECT_EQ(Val("abc"), 0);
  EXPECT_EQ(RoundHalfEven(Val("2.5")), 2);
  EXPECT_EQ(RoundHalfEven(Val("3.5")), 4);
  EXPECT_EQ(RoundHalfEven(Val(" 1.6 ")), 2);
}

}  // namespace
}  // namespace host
