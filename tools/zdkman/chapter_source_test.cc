/*
 * Runs one small page through the whole chapter writer, so that each kind of body line, each
 * escape and both outcomes of a reference show in a single expected text.
 */
#include "tools/zdkman/chapter_source.h"

#include <gtest/gtest.h>

namespace zdkman {
namespace {

TEST(ChapterSourceTest, WritesTheChapterInTheKitsFormat) {
  const std::string body =
      "2NAME\n"
      "Tfrob - a [b] {c} | d \\ e\n"
      "B\n"
      "3Knobs\n"
      "T=not a heading\n"
      "T#not a directive\n"
      "T\x18not a heading mark\n"
      "Tsee \x11twiddle(1)\x10, \x11gone(1)\x10\n"
      "T  caf\x82\n";
  ChapterParts parts;
  parts.title = "frob(1) \xC4 turn it";
  parts.targetName = "man3";
  // "#KEYWORD " takes 9 of the 98 bytes a directive may have, so 89 of the 100 letters stay.
  parts.keywords = {"frob(1)", std::string(100, 'k')};
  parts.body = &body;
  // Only twiddle(1) has a chapter; gone(1) gets "" and so loses its marks and stays text.
  std::string text = ChapterSource(parts, [](std::string_view r) {
    return r == "twiddle(1)" ? std::string("man7") : std::string();
  });
  EXPECT_EQ(text,
            "= frob(1) \xE2\x94\x80 turn it {#man3}\n"
            "#KEYWORD frob(1)\n"
            "#KEYWORD " + std::string(89, 'k') + "\n"
            "== NAME\n"
            "frob - a \\[b\\] \\{c\\} \\| d \\\\ e\\\n"
            "\n"
            "=== Knobs\n"
            " =not a heading\\\n"
            " #not a directive\\\n"
            " \xE2\x86\x91not a heading mark\\\n"
            "see [[man7|twiddle(1)]], gone(1)\\\n"
            "  caf\xC3\xA9\\\n");
}

}  // namespace
}  // namespace zdkman
