/*
 * Checks the layout through LayOutManHtml alone, comparing the lines it returns with the expected
 * ones. Page wraps a fragment in the head and foot tables of a manual page, and Lines splits the
 * resulting body so that each string starts with its kind byte. Most cases use width 40, narrow
 * enough to make short texts wrap. The tests share no state.
 */
#include "tools/zdkman/man_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace zdkman {
namespace {

// The body as lines, each its kind byte and text.
std::vector<std::string> Lines(const std::string& html, int width = 40) {
  // Each line is expected to end in "\n"; the split relies on it for the last one too.
  LaidOutPage p = LayOutManHtml(html, width);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < p.body.size()) {
    size_t end = p.body.find('\n', at);
    lines.push_back(p.body.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string Page(const std::string& sections) {
  // The text of both tables must not appear in the output, so an exact comparison of the lines
  // also checks that they are dropped.
  return "<table class=\"head\"><tr><td class=\"head-ltitle\">FROB(1)</td></tr></table>\n"
         "<div class=\"manual-text\">\n" + sections + "</div>\n"
         "<table class=\"foot\"><tr><td class=\"foot-date\">May 2024</td></tr></table>\n";
}

// The line ending in "one" is 38 columns wide, and "after" would make it 44. No blank line follows
// a heading, and the blanks and newlines in the source collapse.
TEST(ManLayoutTest, SectionsBecomeHeadingsAndParagraphsAreFilled) {
  auto lines = Lines(Page(
      "<section class=\"Sh\"><h1 class=\"Sh\" id=\"NAME\"><a class=\"permalink\" href=\"#NAME\">NAME</a></h1>\n"
      "<p class=\"Pp\">frob - turn the knobs</p></section>\n"
      "<section class=\"Sh\"><h1 class=\"Sh\" id=\"DESCRIPTION\">DESCRIPTION</h1>\n"
      "<p class=\"Pp\"><b>frob</b> turns   every knob\n   it can <i>find</i>, one after another, until none is left.</p>\n"
      "<p class=\"Pp\">Second paragraph.</p>\n"
      "<section class=\"Ss\"><h2 class=\"Ss\">Knobs</h2><p class=\"Pp\">Round.</p></section></section>\n"));
  std::vector<std::string> expected = {
      "2NAME",
      "Tfrob - turn the knobs",
      "B",
      "2DESCRIPTION",
      "Tfrob turns every knob it can find, one",
      "Tafter another, until none is left.",
      "B",
      "TSecond paragraph.",
      "B",
      "3Knobs",
      "TRound.",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(LayOutManHtml(Page("<section class=\"Sh\"><h1 class=\"Sh\">NAME</h1><p class=\"Pp\">frob - turn "
                               "the knobs</p></section>"),
                          40)
                .nameText,
            "frob - turn the knobs");
}

// "-a" fits the 3 columns before the body and shares its line; "--almost-all" does not, and its
// body starts below it at 4.
TEST(ManLayoutTest, TaggedListsPutAShortTermBeforeItsText) {
  auto lines = Lines(Page("<dl class=\"Bl-tag\"><dt>-a</dt><dd>all of them</dd>"
                          "<dt>--almost-all</dt><dd>nearly all of them, which is a long text to fill</dd></dl>"));
  std::vector<std::string> expected = {
      "T-a  all of them",
      "B",
      "T--almost-all",
      "T    nearly all of them, which is a long",
      "T    text to fill",
  };
  EXPECT_EQ(lines, expected);
}

// Later lines start at column 5, after "frob" and a blank.
TEST(ManLayoutTest, TheSynopsisHangsAfterTheCommandsName) {
  auto lines = Lines(Page("<section class=\"Sh\"><h1 class=\"Sh\">SYNOPSIS</h1>"
                          "<p class=\"Pp\"><b>frob</b> [<i>-abc</i>] [<i>--knob NAME</i>] [<i>--turn DEGREES</i>] "
                          "<i>FILE</i>...</p></section>"));
  std::vector<std::string> expected = {
      "2SYNOPSIS",
      "Tfrob [-abc] [--knob NAME] [--turn",
      "T     DEGREES] FILE...",
  };
  EXPECT_EQ(lines, expected);
}

// The leading tab becomes eight blanks. The last line breaks at its blank in column 39 and goes on
// 4 columns in.
TEST(ManLayoutTest, LiteralLinesStayAndTooWideOnesWrapFurtherIn) {
  auto lines = Lines(Page("<pre>frob --all\n\tindented\nfrob --knob one --knob two --knob three --knob four</pre>"));
  std::vector<std::string> expected = {
      "Tfrob --all",
      "T        indented",
      "Tfrob --knob one --knob two --knob three",
      "T    --knob four",
  };
  EXPECT_EQ(lines, expected);
}

// At width 30 the two columns share 28, so the second shrinks from 49 to 24 while "flag" keeps its
// 4.
TEST(ManLayoutTest, TablesGetColumnsAndWrapTheWidestOneWhenTooWide) {
  auto lines = Lines(Page("<table class=\"tbl\"><tr><td>a</td><td>access time</td></tr>"
                          "<tr><td>mtime</td><td>modification</td></tr></table>"));
  EXPECT_EQ(lines, (std::vector<std::string>{"Ta      access time", "Tmtime  modification"}));
  lines = Lines(Page("<table class=\"tbl\"><tr><td>flag</td><td>what the flag does when it is given twice or "
                     "more</td></tr></table>"),
                30);
  EXPECT_EQ(lines, (std::vector<std::string>{"Tflag  what the flag does when", "T      it is given twice or",
                                             "T      more"}));
}

// Eleven references in all: eight fit the first line and three go to the second. The marks take
// columns, which the 17 characters compared here include along with the kind byte.
TEST(ManLayoutTest, MarksReferencesAtMostEightALine) {
  std::string refs;
  for (int i = 0; i < 10; ++i) refs += "p" + std::to_string(i) + "(1) ";
  auto lines = Lines(Page("<p class=\"Pp\">See <b>ls</b>(1), and " + refs + "</p>"), 78);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 17), "TSee \x11ls(1)\x10, and");
  for (const std::string& l : lines) EXPECT_LE(std::count(l.begin(), l.end(), '\x11'), 8) << l;
}

// The no-break space comes out as a blank, the lone accents as apostrophes, and the last character
// has no form, so it is the one counted.
TEST(ManLayoutTest, TextBecomesCodePage437) {
  LaidOutPage p = LayOutManHtml(Page("<p class=\"Pp\">caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D a&#x00A0;b "
                                     "\xC2\xB4x\xC2\xB4 \xE6\x97\xA5</p>"),
                                40);
  EXPECT_EQ(p.body, "Tcaf\x82 \"quoted\" a b 'x' ?\n");
  EXPECT_EQ(p.unmapped, 1u);
}

TEST(ManLayoutTest, HostileNestingEndsWithTheTextKept) {
  // A section heading inside an indented block, and blocks nested deeper
  // than any page (the parser itself stops at 256 levels): every line
  // still inside the width, the text of the deep blocks kept.
  auto lines = Lines(Page("<dl><dt>x</dt><dd><h1 class=\"Sh\">INSIDE</h1>text</dd></dl><p class=\"Pp\">after</p>"));
  EXPECT_EQ(lines.back(), "Tafter");
  // Each level nests two elements, so 120 levels pass the Writer's depth limit and the rest is
  // gathered as plain text. That is why "word kept" stands on one line, although a pre would
  // otherwise start its own. For 20000 levels just the width is checked: 40 columns and the kind
  // byte.
  for (int levels : {120, 20000}) {
    std::string deep;
    for (int i = 0; i < levels; ++i) deep += "<div class=\"Bd-indent\"><b>";
    deep += "word <pre>kept</pre>";
    LaidOutPage p = LayOutManHtml(Page(deep), 40);
    if (levels < 256) {
      EXPECT_NE(p.body.find("word kept"), std::string::npos) << p.body;
    }
    for (const std::string& l : Lines(Page(deep))) EXPECT_LE(l.size(), 41u);
  }
}

// Covers a page with nothing but its head and foot, an empty input that is not parsed at all, and
// paragraphs of blanks.
TEST(ManLayoutTest, APageWithoutTextHasNone) {
  EXPECT_FALSE(LayOutManHtml(Page(""), 76).hasText);
  EXPECT_FALSE(LayOutManHtml("", 76).hasText);
  EXPECT_FALSE(LayOutManHtml(Page("<p class=\"Pp\">  </p><p class=\"Pp\"></p>"), 76).hasText);
}

}  // namespace
}  // namespace zdkman
