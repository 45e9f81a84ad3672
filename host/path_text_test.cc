/*
 * Checks StripPath and LastPathSeparator against small tables, printing the input name when a row
 * fails.
 */
#include "host/path_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(PathText, StripPathDropsDirectoriesThenDrives) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\BOOK\\ZDT.TOC", "ZDT.TOC"}, {"A:PIC.PCX", "PIC.PCX"}, {"ZDT.TOC", "ZDT.TOC"},
      {"C:\\A\\B\\", ""},               {"/home/u/book/zdt.toc", "zdt.toc"}, {"a\\b/c.txt", "c.txt"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripPath(c.name), c.expected) << c.name;
}

// Positions count from 1, which leaves 0 for no separator: a/b\c answers 4, and the colon in C:X
// does not count.
TEST(PathText, TheLastSeparatorIsEitherSlash) {
  struct Case {
    const char* name;
    long position;
  } cases[] = {{"", 0}, {"ZDT.TOC", 0}, {"\\", 1}, {"a/b\\c", 4}, {"a\\b/c", 4}, {"C:X", 0}};
  for (const auto& c : cases) EXPECT_EQ(LastPathSeparator(c.name), c.position) << c.name;
}

}  // namespace
}  // namespace host
