#include "tools/zdkman/pandoc_links.h"

#include <gtest/gtest.h>

namespace zdkman {
namespace {

TEST(PandocLinksTest, LinksByAHeadingsIdentifierReachItsAnchor) {
  std::string a =
      "# Guide\n\n## Installing it\n\nSee [install](#sec-install), [faq](b.html#faq-1), "
      "[the top](./b.html#b), [out](https://x.org/b.html#faq-1) and [none](b.html#nothing).\n";
  std::string b = "# B\n\n## Why?\n\nBack to [top](a.html#top) and [why](<#faq-1>).\n";
  std::vector<ConvertedFile> files = {
      {"/doc/a.html", {{"top", "Guide"}, {"sec-install", "Installing it"}}, &a},
      {"/doc/b.html", {{"b", "B"}, {"faq-1", "Why?"}}, &b},
  };
  RewriteHeadingLinks(files);
  EXPECT_EQ(a,
            "# Guide\n\n## Installing it\n\nSee [install](#installing-it), [faq](b.html#why), "
            "[the top](./b.html#b), [out](https://x.org/b.html#faq-1) and [none](b.html#nothing).\n");
  EXPECT_EQ(b, "# B\n\n## Why?\n\nBack to [top](a.html#guide) and [why](<#why>).\n");
}

}  // namespace
}  // namespace zdkman
