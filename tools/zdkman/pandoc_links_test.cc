/*
 * Runs two files that link to each other through RewriteHeadingLinks and compares the whole text
 * of both.
 */
#include "tools/zdkman/pandoc_links.h"

#include <gtest/gtest.h>

namespace zdkman {
namespace {

TEST(PandocLinksTest, LinksByAHeadingsIdentifierReachItsAnchor) {
  std::string a =
      "# Guide\n\n## Installing it\n\nSee [install](#sec-install), [faq](b.html#faq-1), "
      "[the top](./b.html#b), [out](https://x.org/b.html#faq-1) and [none](b.html#nothing).\n";
  // The last link's identifier itself holds a "#"; the link is split at the first one, so
  // "ch2.xhtml#why" is looked up whole.
  std::string b = "# B\n\n## Why?\n\nBack to [top](a.html#top), [why](<#faq-1>) and [again](#ch2.xhtml#why).\n";
  std::vector<ConvertedFile> files = {
      {"/doc/a.html", {{"Guide", {"top"}}, {"Installing it", {"sec-install"}}}, &a},
      {"/doc/b.html", {{"B", {"b"}}, {"Why?", {"faq-1", "ch2.xhtml#why"}}}, &b},
  };
  RewriteHeadingLinks(files);
  // The link with a scheme and the one with an unknown identifier stay as written.
  EXPECT_EQ(a,
            "# Guide\n\n## Installing it\n\nSee [install](#installing-it), [faq](b.html#why), "
            "[the top](./b.html#b), [out](https://x.org/b.html#faq-1) and [none](b.html#nothing).\n");
  EXPECT_EQ(b, "# B\n\n## Why?\n\nBack to [top](a.html#guide), [why](<#why>) and [again](#why).\n");
}

}  // namespace
}  // namespace zdkman
