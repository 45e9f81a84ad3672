#include "tools/zdkobj/source_lines.h"

#include <gtest/gtest.h>

namespace zdkobj {
namespace {

TEST(SplitSourceLinesTest, EveryLineEndCountsAndEndOfFileByteDoesNot) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitSourceLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitSourceLines("a\n\nb\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitSourceLines("\r\n"), (Lines{""}));
  EXPECT_EQ(SplitSourceLines(""), Lines{});
  // 0x1A stays in its line, where the converter refuses it by place, and
  // the lines after it are still read.
  EXPECT_EQ(SplitSourceLines("x\x1Ay\nafter\n"), (Lines{"x\x1Ay", "after"}));
}

}  // namespace
}  // namespace zdkobj
