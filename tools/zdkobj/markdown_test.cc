// Markdown sources: each rule of the mapping, the links within and across
// files, the characters, and the errors and warnings with their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/converter_test_support.h"

namespace zdkobj {
namespace {

using bookformat::ObjectRecord;

// These two bytes stand before and after the text of each link that leads inside the book.
// Expected lines are built from them, so a link shown as its text alone does not match.
const std::string kStart(1, '\x11');
const std::string kEnd(1, '\x10');

using File = testing::SourceFile;
using testing::Messages;

// Converts the given sources as one book, in the order given. That order matters: the writer puts
// out the title and About lines only while it handles source 0.
ConvertResult Book(const std::vector<File>& files, const ConvertOptions& options = {}) {
  return testing::ConvertFiles(files, options);
}

// The one source is named a.md, so the messages expected by tests using this helper begin with
// "a.md:".
ConvertResult Md(const std::string& text, int width = kDefaultWidth) {
  ConvertOptions o;
  o.width = width;
  return Book({{"a.md", text}}, o);
}

// Keeps only the texts. Levels, target ids and link ids are lost, so tests that care for them read
// r.records as well.
std::vector<std::string> Texts(const ConvertResult& r) {
  std::vector<std::string> t;
  for (const ObjectRecord& rec : r.records) t.push_back(rec.text);
  return t;
}

// Gives the first record whose whole text matches, or null. "Guide" does not match "#TITLE Guide",
// so a title record is not mistaken for its heading. The pointer leads into r.records: r must
// outlive it, and callers check it before use.
const ObjectRecord* Find(const ConvertResult& r, const std::string& text) {
  for (const ObjectRecord& rec : r.records)
    if (rec.text == text) return &rec;
  return nullptr;
}

TEST(MarkdownTest, HeadingsAreHeadingsAndTheFirstTitlesTheBook) {
  auto r = Md("# Guide\n\ntext\n\n## Part *one*\n\n###### Six\n");
  ASSERT_EQ(Messages(r), "");
  // Record 0 is the #TITLE line and empty records part the blocks, so the three headings are
  // records 1, 5 and 7.
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"#TITLE Guide", "Guide", "", "text", "", "Part one", "", "Six"}));
  EXPECT_EQ(r.records[1].level, 1);
  EXPECT_EQ(r.records[5].level, 2);
  EXPECT_EQ(r.records[7].level, 6);
  // The writer gives a heading without an id the target 0, so 0 here would mean no link could lead
  // to it.
  EXPECT_NE(r.records[1].targetId, 0);
  EXPECT_NE(r.records[5].targetId, r.records[1].targetId);
}

TEST(MarkdownTest, BlocksLookAsTheyDoInTheKitsBooks) {
  struct Case {
    std::string markdown;
    // The complete list of records expected, so a case with a level-1 heading also lists its
    // #TITLE line, which is not folded to the width.
    std::vector<std::string> lines;
  } cases[] = {
      // Paragraphs reflowed, a hard break kept; emphasis and code plain.
      {"one *two* `three`\nfour five six seven\n", {"one two three four", "five six seven"}},
      {"one  \ntwo\\\nthree\n", {"one", "two", "three"}},
      // Lists with hanging indents, numbers aligned, task items.
      {"- aaa bbb ccc ddd eee fff\n- x\n", {"\xF9 aaa bbb ccc ddd", "  eee fff", "\xF9 x"}},
      {"9. nine\n10. ten\n", {" 9. nine", "10. ten"}},
      {"- a\n  - b\n", {"\xF9 a", "  - b"}},
      {"- [ ] open\n- [x] done\n", {"[ ] open", "[x] done"}},
      {"- a\n\n- b\n", {"\xF9 a", "", "\xF9 b"}},
      // A quote behind a bar.
      {"> aaa bbb ccc ddd eee fff\n", {"\xB3 aaa bbb ccc ddd", "\xB3 eee fff"}},
      // Code kept as written, four blanks in, tabs every 8; a line too wide
      // goes on behind a mark.
      {"```\nkeep   this\n\tx\n```\n", {"    keep   this", "            x"}},
      {"    indented  code\n", {"    indented  code"}},
      {"    abcdefghijklmnopqrstuvwxyz\n", {"    abcdefghijklmnop", "    \xAF qrstuvwxyz"}},
      // A heading too wide goes on below it.
      {"# one two three four five six\n", {"#TITLE one two three four five six", "one two three four", "five six"}},
      // HTML shows its text, its tags mapped or dropped.
      {"<div>\n  html\n</div>\n", {"html"}},
      {"<p>2<sup>32</sup> ways<br>on</p>\n<hr class=\"line\"/>\n", {"2^32 ways", "on", "", std::string(20, '\xC4')}},
      {"<ul><li>one</li><li>two <b>bold</b></li></ul>\n", {"\xF9 one", "\xF9 two bold"}},
      {"<pre>\n  kept  as is\n</pre>\n", {"      kept  as is"}},
      {"<script>var x = 1;</script>\n\ntext\n", {"text"}},
      // A rule across the line.
      {"***\n", {std::string(20, '\xC4')}},
      // A line may not begin with # or the heading mark.
      {"#tag and more\n", {" #tag and more"}},
  };
  // A width of 20 makes the folds easy to count. "one two three four" takes 18, and " five" would
  // make 23, so it goes to the next line. Code has 4 blanks and then 16 letters. A tab opening a
  // code line fills 8 columns behind those 4 blanks, which puts x after 12. In the numbered list
  // the last number, 10, has two digits, so 9 gets one blank before it.
  for (const Case& c : cases) {
    auto r = Md(c.markdown, 20);
    EXPECT_EQ(Messages(r), "") << c.markdown;
    EXPECT_EQ(Texts(r), c.lines) << c.markdown;
  }
}

TEST(MarkdownTest, TablesAreDrawnWithBoxLinesAndColumnsSizedToTheirContent) {
  // A column is its widest cell and a blank on each side: "three" gives 5 + 2 = 7 line characters,
  // "Size" gives 4 + 2 = 6. The colon at the right end of the second delimiter sets that column's
  // cells to the right.
  auto r = Md("| Name | Size |\n|:-----|-----:|\n| one | 1 |\n| three | 22 |\n");
  ASSERT_EQ(Messages(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{
                          "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
                          "\xB3 Name  \xB3 Size \xB3",
                          "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xCD\xCD\xB5",
                          "\xB3 one   \xB3    1 \xB3",
                          "\xB3 three \xB3   22 \xB3",
                          "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
                      }));
  // Too wide a table wraps its cells inside their columns: nothing is cut.
  auto wide = Md("| A | B |\n|---|--:|\n| " + std::string(90, 'x') + " | one two three four five six seven eight |\n",
                 40);
  ASSERT_EQ(Messages(wide), "");
  std::string shown;
  // Joins the lines so that the count below covers the long cell across its folds; a letter lost
  // at a fold would change it.
  for (const std::string& t : Texts(wide)) {
    EXPECT_LE(t.size(), 40u) << t;
    shown += t;
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 'x'), 91);  // 90 and six's
  // Records 0 to 2 are the top line, the header and the double line, so 3 is the first body line.
  // Three bars and four blanks take 7 of the 40, which leaves 33: 17 for the first column and 16
  // for the second. "one two three" takes 13 of those 16 and is set to the right, so three more
  // blanks stand before it.
  EXPECT_EQ(Texts(wide)[3], "\xB3 " + std::string(17, 'x') + " \xB3    one two three \xB3");
  EXPECT_EQ(Texts(wide)[5], "\xB3 " + std::string(17, 'x') + " \xB3      seven eight \xB3");
  // One that cannot fit even so is a block per row.
  auto many = Md("| Name | Chrome | Firefox | Safari |\n|---|---|---|---|\n| fetch | yes | yes | no |\n"
                 "| xhr | yes | | yes |\n",
                 20);
  ASSERT_EQ(Messages(many), "");
  // Four columns need 5 bars and 8 blanks, 13 of the 20, and 7 are too few for the words. Each row
  // becomes lines of header and cell with an empty record between rows. The empty Firefox cell of
  // xhr gets no line.
  EXPECT_EQ(Texts(many), (std::vector<std::string>{"Name: fetch", "Chrome: yes", "Firefox: yes", "Safari: no", "",
                                                   "Name: xhr", "Chrome: yes", "Safari: yes"}));
}

TEST(MarkdownTest, HtmlTablesAreTablesAndHtmlIdsAreTargets) {
  auto r = Md("# Top\n\n<a id=\"old-name\"></a>\n\n## New name\n\n"
              "<table><tr><th>Key</th><th>Value</th></tr>\n<tr><td><code>a</code></td><td>one<br>two</td></tr>"
              "</table>\n\nText <a name=\"here\"></a>here.\n\n"
              "[a](#old-name) [b](#here) <a href=\"#top\">up</a> <a href=\"https://x.org/\">site</a>\n");
  ASSERT_EQ(Messages(r), "");
  std::vector<std::string> texts = Texts(r);
  // The <br> in a cell becomes a blank, so "one two" is 7 wide and its column 9 with the blanks
  // around it.
  const std::vector<std::string> table = {
      "\xDA\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3 Key \xB3 Value   \xB3",
      "\xC6\xCD\xCD\xCD\xCD\xCD\xD8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5", "\xB3 a   \xB3 one two \xB3",
      "\xC0\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"};
  // Looks for the table as one unbroken run of records, wherever it stands among the others.
  EXPECT_NE(std::search(texts.begin(), texts.end(), table.begin(), table.end()), texts.end())
      << ::testing::PrintToString(texts);
  const ObjectRecord* heading = Find(r, "New name");
  const ObjectRecord* here = Find(r, "Text here.");
  const ObjectRecord* links = Find(r, kStart + "a" + kEnd + " " + kStart + "b" + kEnd + " " + kStart + "up" + kEnd +
                                          " site[1]");
  ASSERT_TRUE(heading && here && links) << ::testing::PrintToString(texts);
  EXPECT_EQ(here->level, 9);  // a hidden heading: a target, shown as text
  // The paragraph with the id "old-name" shows nothing, so it has no line to carry the target; the
  // target passes to the next line written, the heading.
  EXPECT_EQ(links->linkIds[0], heading->targetId);
  EXPECT_EQ(links->linkIds[1], here->targetId);
  // Record 1 is the heading "Top", after the #TITLE line. An HTML link to an anchor is planned
  // like a Markdown one.
  EXPECT_EQ(links->linkIds[2], r.records[1].targetId);
  EXPECT_EQ(texts.back(), "[1] https://x.org/");
}

TEST(MarkdownTest, AHeadingNamedByItsEndOrByAnHtmlIdInItIsReachedByThatName) {
  // The "{#install}" is cut from the shown cells, and the <a> inside the other heading adds no
  // text, so both headings are found below by their plain words.
  auto r = Md("# Top\n\n## Setup {#install}\n\n## <a id=\"api\"></a>The API\n\n[i](#install) [a](#api) [s](#setup)\n");
  ASSERT_EQ(Messages(r), "");
  const ObjectRecord* setup = Find(r, "Setup");
  const ObjectRecord* api = Find(r, "The API");
  const ObjectRecord& links = r.records.back();
  ASSERT_TRUE(setup && api) << ::testing::PrintToString(Texts(r));
  EXPECT_EQ(links.linkIds[0], setup->targetId);
  EXPECT_EQ(links.linkIds[1], api->targetId);
  // A name given by hand is added to the anchor made from the heading's text and does not replace
  // it: both #install and #setup lead here.
  EXPECT_EQ(links.linkIds[2], setup->targetId);
}

TEST(MarkdownTest, FootnotesAndAddressesEndTheirSection) {
  // Numbers go out as references are met: the note takes 1 and the site 2. The note's own address
  // is met only while the list is being written, takes 3, and is written in the next round of the
  // same loop.
  auto r = Md("# One\n\nA claim[^n] and [a site](https://example.com/a/very/long/address/that/goes/on-and-on).\n\n"
              "[^n]: The note, with [its own](https://example.com/n).\n\n# Two\n\nMore[^n].\n",
              40);
  ASSERT_EQ(Messages(r), "");
  std::vector<std::string> texts = Texts(r);
  // The list is written before the heading "Two", which ends the section. The long address breaks
  // after a slash: its first line is 36 wide, and "address/" would make 44 of 40. The rest hangs
  // under the four characters of "[2] ".
  const std::vector<std::string> want = {
      "#TITLE One",
      "One",
      "",
      "A claim" + kStart + "[1]" + kEnd + " and a site[2].",
      "",
      std::string(10, '\xC4'),
      "[1] The note, with its own[3].",
      "[2] https://example.com/a/very/long/",
      "    address/that/goes/on-and-on",
      "[3] https://example.com/n",
      "",
      "Two",
      "",
      "More" + kStart + "[1]" + kEnd + ".",
  };
  EXPECT_EQ(texts, want);
  const ObjectRecord* note = Find(r, "[1] The note, with its own[3].");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->level, 9);
  EXPECT_EQ(r.records[3].linkIds[0], note->targetId);
  // The second reference to the note reuses its number and target, so no second list follows and
  // this line is the last record.
  EXPECT_EQ(r.records.back().linkIds[0], note->targetId);
  // Where the modules break at level 1, each module's list numbers from 1.
  ConvertOptions modules;
  // A level-2 heading no longer ends a section here: the addresses of One and Sub share a list
  // that stands before Two, and only there does the numbering start again.
  modules.moduleLevel = 1;
  auto m = Book({{"a.md", "# One\n\n[a](https://a.org)\n\n## Sub\n\n[b](https://b.org)\n\n# Two\n\n[c](https://c.org)\n"}},
                modules);
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"#TITLE One", "One", "", "a[1]", "", "Sub", "", "b[2]", "",
                                                std::string(10, '\xC4'), "[1] https://a.org", "[2] https://b.org", "",
                                                "Two", "", "c[1]", "", std::string(10, '\xC4'), "[1] https://c.org"}));
}

TEST(MarkdownTest, NestingDeeperThanTwoHundredIsAnErrorAtItsPlace) {
  std::string lists;
  for (int i = 0; i < 1000; ++i) lists += std::string(static_cast<size_t>(i) * 2, ' ') + "- a\n";
  const std::pair<std::string, std::string> cases[] = {
      {std::string(30000, '>') + " deep\n", "a.md:1:201 e the blocks are nested more than 200 deep\n"},
      {lists, "a.md:100:201 e the blocks are nested more than 200 deep\n"},
  };
  for (const auto& [deep, message] : cases) {
    auto r = Md(deep);
    // An error leaves no records at all. The message comes once, although many deeper blocks
    // follow.
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(Messages(r), message);
  }
}

TEST(MarkdownTest, LinksLeadToHeadingsByAnchorInThisAndOtherFiles) {
  auto r = Book({{"a.md", "# Start Here!\n\nSee [the end](b.md#the-end), [b](b.md), [top](#start-here) and "
                          "[ref].\n\n[ref]: #start-here\n"},
                 {"b.md", "# B file\n\n## The end\n\nBack to [[a]](a.md#start-here).\n"}});
  ASSERT_EQ(Messages(r), "");
  const ObjectRecord& start = r.records[1];
  const ObjectRecord* bFile = Find(r, "B file");
  const ObjectRecord* end = Find(r, "The end");
  ASSERT_TRUE(bFile && end);
  const ObjectRecord* line = Find(r, "See " + kStart + "the end" + kEnd + ", " + kStart + "b" + kEnd + ", " + kStart +
                                         "top" + kEnd + " and " + kStart + "ref" + kEnd + ".");
  ASSERT_TRUE(line) << ::testing::PrintToString(Texts(r));
  // linkIds holds one id for each link of the record, in the order the links stand in the line.
  EXPECT_EQ(line->linkIds[0], end->targetId);
  EXPECT_EQ(line->linkIds[1], bFile->targetId);  // a whole file: its first heading
  EXPECT_EQ(line->linkIds[2], start.targetId);
  EXPECT_EQ(line->linkIds[3], start.targetId);  // a reference-style link
  // The inner brackets belong to the link's text, so they are kept between the two marks.
  const ObjectRecord* back = Find(r, "Back to " + kStart + "[a]" + kEnd + ".");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->linkIds[0], start.targetId);
}

TEST(MarkdownTest, AKitSourceAndAMarkdownSourceLinkToEachOther) {
  auto r = Book({{"guide.txt", "= Guide {#guide}\nSee [[notes.md#details]] and [[notes.md]].\n"},
                 {"notes.md", "# Notes\n\n## Details\n\nUp to [the guide](guide.txt#guide).\n"}});
  ASSERT_EQ(Messages(r), "");
  const ObjectRecord* notes = Find(r, "Notes");
  const ObjectRecord* details = Find(r, "Details");
  // A kit link without a text of its own shows the text of the heading it leads to, here
  // "Details", and "Notes" for the whole file.
  const ObjectRecord* see = Find(r, "See " + kStart + "Details" + kEnd + " and " + kStart + "Notes" + kEnd + ".");
  ASSERT_TRUE(notes && details && see) << ::testing::PrintToString(Texts(r));
  EXPECT_EQ(see->linkIds[0], details->targetId);
  EXPECT_EQ(see->linkIds[1], notes->targetId);
  const ObjectRecord* up = Find(r, "Up to " + kStart + "the guide" + kEnd + ".");
  ASSERT_TRUE(up);
  // The guide's heading is record 0: the Markdown source is the second one here, so its writer
  // puts out no #TITLE line.
  EXPECT_EQ(up->linkIds[0], r.records[0].targetId);
}

TEST(MarkdownTest, AnchorsAreGithubs) {
  // Punctuation is dropped and each blank becomes a hyphen, so "C++ & Rust" keeps two: c--rust.
  // The second "Hello, World!" gets "-1". The percent-encoded link must be decoded before it can
  // match the Japanese heading.
  auto r = Md("# Hello, World!\n## C++ & Rust\n## Hello, World!\n## 日本語\n\n"
              "[a](#hello-world) [b](#c--rust) [c](#hello-world-1) [d](#%E6%97%A5%E6%9C%AC%E8%AA%9E)\n");
  ASSERT_EQ(r.diagnostics.size(), 1u) << Messages(r);  // the heading in Japanese shows as ???, with a warning
  std::vector<int16_t> headings;
  for (const ObjectRecord& rec : r.records)
    if (rec.level > 0) headings.push_back(rec.targetId);
  ASSERT_EQ(headings.size(), 4u);
  const ObjectRecord& links = r.records.back();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(links.linkIds[i], headings[i]) << i;
}

TEST(MarkdownTest, OtherLinksBecomeNumberedAddressesAtTheEnd) {
  auto r = Book({{"a.md", "[site](https://example.com/x) <https://example.org> <me@example.com> [notes](notes.txt) "
                          "[old](old.md) ![logo](https://example.com/l.png) [again](https://example.com/x)ed.\n"}});
  // The same address met again keeps its number, so "again" also shows 1. The number waits for the
  // end of the word: the "ed" behind the link gives "agained[1]", not "again[1]ed". A link whose
  // text is its own address gets no number.
  EXPECT_EQ(Texts(r), (std::vector<std::string>{
                          "site[1] https://example.org me@example.com notes[2] old[3] logo[4]", "agained[1].", "",
                          std::string(10, '\xC4'), "[1] https://example.com/x", "[2] notes.txt", "[3] old.md",
                          "[4] https://example.com/l.png"}));
  // A .md file that is not one of the sources is most likely a slip.
  EXPECT_EQ(Messages(r), "a.md:1:89 w the link leads to old.md, which is not one of the book's sources, so the "
                         "book shows its address\n");
}

TEST(MarkdownTest, APictureBecomesAnIncludedPcxFileAndALinkToIt) {
  auto r = Book({{"docs/a.md", "# A\n\n![The screen](img/screen-shot.png) and [again](img/screen-shot.png), "
                               "![other](../Screen-Shots.jpg)\n"}});
  ASSERT_EQ(Messages(r), "");
  // Three picture links but two files: the repeated picture adds no second include.
  ASSERT_EQ(r.includes.size(), 2u);
  EXPECT_EQ(r.includes[0].written, "img/screen-shot.png");
  // A picture's path is taken from the directory of the source that names it, so "../" from docs/
  // leads to the top directory.
  EXPECT_EQ(r.includes[0].candidates, std::vector<std::string>{"docs/img/screen-shot.png"});
  EXPECT_EQ(r.includes[0].target, "SCREEN-S.PCX");
  EXPECT_TRUE(r.includes[0].picture);
  // Two pictures whose names would meet get numbers.
  EXPECT_EQ(r.includes[1].target, "SCREEN-2.PCX");
  EXPECT_EQ(r.includes[1].candidates, std::vector<std::string>{"Screen-Shots.jpg"});
  const ObjectRecord* first = Find(r, "#INCLUDE SCREEN-S.PCX");
  const ObjectRecord* second = Find(r, "#INCLUDE SCREEN-2.PCX");
  ASSERT_TRUE(first && second) << ::testing::PrintToString(Texts(r));
  // The #INCLUDE records are put out before the paragraph that links to them, so the paragraph is
  // still the last record.
  const ObjectRecord& line = r.records.back();
  EXPECT_EQ(line.linkIds[0], first->targetId);
  EXPECT_EQ(line.linkIds[1], first->targetId);  // one #INCLUDE for the same file
  EXPECT_EQ(line.linkIds[2], second->targetId);
}

TEST(MarkdownTest, TheFrontMatterGivesTitleAndAbout) {
  // The level-1 heading would be the title if the front matter gave none. Here it stays an
  // ordinary heading, record 3 after the title and two About lines.
  auto r = Md("---\ntitle: \"My Manual\"\nabout:\n  - First line\n  - Second line\n---\n# Not the title\n");
  ASSERT_EQ(Messages(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"#TITLE My Manual", "#ABOUT First line", "#ABOUT Second line",
                                                "Not the title"}));
  EXPECT_EQ(r.records[3].level, 1);
}

TEST(MarkdownTest, KeywordsComeFromCommentsAndOnRequestFromHeadings) {
  auto r = Md("<!-- keywords: early -->\n\n# Top\n\nText <!-- keywords: alpha, beta --> here.\n\n<!-- a note -->\n");
  // Keywords met inside a paragraph wait until its lines are written and then follow them. The
  // comment itself vanishes, but the blanks on both its sides stay, hence the two in "Text
  // here.".
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"#TITLE Top", "#KEYWORD early", "Top", "", "Text  here.",
                                                "#KEYWORD alpha", "#KEYWORD beta"}));
  EXPECT_EQ(Messages(r), "a.md:1:1 w a keyword before the first heading points at the book's empty first module; "
                         "put it after a heading\n");
  ConvertOptions o;
  o.headingKeywords = HeadingKeywords::kLevels1And2;
  auto h = Book({{"a.md", "# One\n## Two\n### Three\n"}}, o);
  // Three has level 3 and gets no keyword; the keyword of the other two follows directly after its
  // heading.
  EXPECT_EQ(Texts(h), (std::vector<std::string>{"#TITLE One", "One", "#KEYWORD One", "", "Two", "#KEYWORD Two", "",
                                                "Three"}));
}

TEST(MarkdownTest, CharactersTakeTheirNearestCodePage437Form) {
  auto r = Md("\xE2\x80\x9CQuote\xE2\x80\x9D \xE2\x80\x94 it\xE2\x80\x99s\xE2\x80\xA6 a \xE2\x86\x92 b "
              "\xE2\x89\xA4 c \xC2\xA9 \xE2\x84\xA2 \xE2\x80\xA2 caf\xC3\xA9 \xE2\x94\x81\xE2\x95\xAD "
              "\xE2\x9C\x94\xE2\x9C\x93\xE2\x9C\x97\n");
  ASSERT_EQ(Messages(r), "");
  // One character may become several: the dash gives "--" and the ellipsis "...". Heavy and
  // rounded box lines take the plain light forms.
  EXPECT_EQ(r.records[0].text, "\"Quote\" -- it's... a -> b <= c (c) TM \xF9 caf\x82 \xC4\xDA \xFB\xFBx");
  // A letter and its accent written apart become the one letter.
  EXPECT_EQ(Md("Geisendo\xCC\x88rfer Franc\xCC\xA7ois\n").records[0].text, "Geisend\x94rfer Fran\x87ois");
  // A U+FFFD of the source is a character like another; bytes that are not
  // UTF-8 are told apart, once each.
  auto fffd = Md("a \xEF\xBF\xBD b\n\nc \xFF\xFE d\n");
  // The two bad bytes stand side by side and give one message between them.
  EXPECT_EQ(Messages(fffd), "a.md:1:3 w the character \xEF\xBF\xBD has no code page 437 form and shows as ?\n"
                            "a.md:3:3 w the line is not valid UTF-8 here; the book shows ?\n");
}

TEST(MarkdownTest, OtherCharactersShowAsQuestionMarksWithAWarningOrAnErrorWhenStrict) {
  auto r = Md("# T\n\nok \xE6\x97\xA5\xE6\x9C\xAC and \xF0\x9F\x8E\x89\xF0\x9F\x8F\xBD!\n");
  // The last character of the source's emoji is a skin tone that modifies the one before it, so
  // the pair shows as one "?" and is reported once.
  EXPECT_EQ(r.records.back().text, "ok ?? and ?!");
  // Neighbours without a form share one message. Columns count characters, not bytes: the two
  // Japanese letters take 6 bytes but 2 columns, which puts the emoji at 11.
  EXPECT_EQ(Messages(r),
            "a.md:3:4 w 2 characters (\xE6\x97\xA5\xE6\x9C\xAC) have no code page 437 form and show as ?\n"
            "a.md:3:11 w the character \xF0\x9F\x8E\x89 has no code page 437 form and shows as ?\n");
  ConvertOptions strict;
  strict.strict = true;
  auto s = Book({{"a.md", "x \xE6\x97\xA5\n"}}, strict);
  EXPECT_TRUE(s.records.empty());
  EXPECT_EQ(Messages(s), "a.md:1:3 e the character \xE6\x97\xA5 has no code page 437 form\n");
}

TEST(MarkdownTest, AnUnknownAnchorIsAWarningAtItsPlaceWithTheNearestAnchorOrAnErrorWhenStrict) {
  const std::vector<File> files = {{"a.md", "# Setup\n\nSee [it](#Setup) and [there](b.md#nowhere) and [x](c.md#y).\n"},
                                   {"b.md", "# B\n"}};
  auto r = Book(files);
  // Anchors are compared with their case, so #Setup fails although #setup is there, and becomes
  // the suggestion. Nothing in b.md is near #nowhere, so that message has none.
  EXPECT_EQ(Messages(r), "a.md:3:5 w no heading in a.md has the anchor \"#Setup\"; did you mean \"#setup\"? (the "
                         "book shows the link's text alone)\n"
                         "a.md:3:22 w no heading in b.md has the anchor \"#nowhere\" (the book shows the link's text "
                         "alone)\n"
                         "a.md:3:48 w the link leads to c.md, which is not one of the book's sources, so the book "
                         "shows its address\n");
  // The two links with unknown anchors lose their marks and show plain text, while the one to c.md
  // gets a numbered address.
  ASSERT_TRUE(Find(r, "See it and there and x[1]."));
  // A short name of a longer heading is suggested by its start.
  EXPECT_EQ(Messages(Md("# DEP0111: binding\n\n[a](#DEP0111)\n")),
            "a.md:3:1 w no heading in a.md has the anchor \"#DEP0111\"; did you mean \"#dep0111-binding\"? (the book "
            "shows the link's text alone)\n");
  ConvertOptions strict;
  strict.strict = true;
  auto s = Book(files, strict);
  EXPECT_TRUE(s.records.empty());
  // The first 89 characters hold the whole first message and the start of the second, enough to
  // show that both are errors. With no book made, the words on what the book shows are gone.
  EXPECT_EQ(Messages(s).substr(0, 89),
            "a.md:3:5 e no heading in a.md has the anchor \"#Setup\"; did you mean \"#setup\"?\na.md:3:22 e");
}

TEST(MarkdownTest, LongWordsAndLinksFitTheLine) {
  // 120 characters without a blank, three times the width used below, so the address has to be
  // broken inside.
  const std::string url = "https://example.com/" + std::string(100, 'a');
  auto r = Md("see <" + url + ">\n", 40);
  ASSERT_EQ(Messages(r), "");
  for (const ObjectRecord& rec : r.records) EXPECT_LE(rec.text.size(), 40u) << rec.text;
  std::string joined;
  for (const ObjectRecord& rec : r.records) joined += rec.text;
  EXPECT_NE(joined.find("aaaa"), std::string::npos);
  auto links = Md("# T\n\n[a](#t)[b](#t)[c](#t)[d](#t)[e](#t)[f](#t)[g](#t)[h](#t)[i](#t)\n");
  ASSERT_EQ(Messages(links), "");
  // The title, the heading, an empty record and two lines of links. Nine links with their marks
  // take only 27 characters, so the split comes from how many links one record holds, not from the
  // width.
  EXPECT_EQ(links.records.size(), 5u) << ::testing::PrintToString(Texts(links));
}

}  // namespace
}  // namespace zdkobj
