/*
 * Checks that a message about the joined manual pages is led to its page and line, and that other
 * messages stay as they were.
 */
#include "tools/zdkman/book_sources.h"

#include <gtest/gtest.h>

namespace zdkman {
namespace {

TEST(BookSourcesTest, AMessageAboutTheManualPagesNamesItsPage) {
  BookSources s;
  s.manChapterStarts = {{2, "man1/a.1"}, {10, "man1/b.1.gz"}};
  std::vector<zdkobj::Diagnostic> d = {{12, 5, "too wide", true}, {1, 1, "before", true}, {3, 1, "other", true}};
  d[0].file = d[1].file = "(manual pages)";
  d[2].file = "notes.md";
  s.PlaceDiagnostics(d);
  EXPECT_EQ(d[0].file, "man1/b.1.gz");
  EXPECT_EQ(d[0].line, 3);
  EXPECT_EQ(d[0].message, "too wide (in the text converted from the page)");
  EXPECT_EQ(d[1].file, "(manual pages)");  // the title line: no page's
  EXPECT_EQ(d[2].file, "notes.md");
  EXPECT_EQ(d[2].line, 3);
}

}  // namespace
}  // namespace zdkman
