/*
 * Checks the text helpers against literal results, chiefly at the edges: positions outside the
 * text, bytes next to the letter ranges, halves, and numbers too large for long long. The cases
 * share no state, so their order does not matter.
 */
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
  // An empty pattern is found at the start position while it is in the text.
  EXPECT_EQ(InStr(2, "ABC", ""), 2);
  EXPECT_EQ(InStr(4, "ABC", ""), 0);
  // The start defaults to 1, already past the end of an empty text, so the answer is 0.
  EXPECT_EQ(InStr("", ""), 0);
}

TEST(BasicText, OutOfRangePositionsGiveEmptyOrWholeText) {
  // The start is raised to 1 and the length stays 2.
  EXPECT_EQ(Mid("ABC", 0, 2), "AB");
  EXPECT_EQ(Mid("ABC", 2, 99), "BC");
  EXPECT_EQ(Mid("ABC", 2, 0), "");
  EXPECT_EQ(Left("ABC", -1), "");
  EXPECT_EQ(Right("ABC", 99), "ABC");
  EXPECT_EQ(PadRight("ABC", 5), "ABC  ");
  EXPECT_EQ(PadRight("ABCDEF", 4), "ABCD");
  EXPECT_EQ(Space(-3), "");
}

TEST(BasicText, UCaseChangesOnlyAsciiLetters) {
  // The brace follows z in ASCII, so it would show a range one byte too wide.
  EXPECT_EQ(UCase("ab\x81z{"), "AB\x81Z{");
}

TEST(BasicText, LCaseAndStartsOrEndsInTheirCase) {
  EXPECT_EQ(LCase("AB\x9AZ["), "ab\x9Az[");
  EXPECT_TRUE(EndsWith("guide.md", ".md"));
  EXPECT_FALSE(EndsWith("guide.MD", ".md"));
  // The tail is longer than the text, which must be noticed before the sizes are subtracted.
  EXPECT_FALSE(EndsWith("md", ".md"));
  EXPECT_TRUE(StartsInCapitals("#keyword x", "#KEYWORD"));
  EXPECT_FALSE(StartsInCapitals("#KEY", "#KEYWORD"));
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
  // Rounding halves away from zero would give -3 here.
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(Val("+7"), 7);
  EXPECT_EQ(Val(".5"), 0.5);
  EXPECT_EQ(Val("1.2.3"), 1.2);
  EXPECT_EQ(Val("\t5"), 0);  // only blanks are skipped
}

TEST(BasicText, HugeNumbersSaturateInsteadOfOverflowing) {
  // 400 nines exceed the largest double, about 1.8e308, so strtod gives infinity and the rounding
  // saturates at 9.2e18, with the sign kept.
  std::string digits(400, '9');
  EXPECT_GT(RoundHalfEven(Val(digits)), 9000000000000000000LL);
  EXPECT_LT(RoundHalfEven(Val("-" + digits)), -9000000000000000000LL);
}

}  // namespace
}  // namespace host
