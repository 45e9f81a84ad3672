#include "tools/zdkobj/converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdkobj {
namespace {

using bookformat::ObjectRecord;

const std::string kStart(1, '\x11');
const std::string kEnd(1, '\x10');
const std::string kKwStart(1, '\xF3');
const std::string kKwEnd(1, '\xF2');

ConvertResult Convert(const std::vector<std::string>& lines, int width = kDefaultWidth,
                      bool keepLines = false) {
  return ConvertSource(lines, {width, keepLines});
}

std::vector<std::string> Texts(const ConvertResult& r) {
  std::vector<std::string> t;
  for (const ObjectRecord& rec : r.records) t.push_back(rec.text);
  return t;
}

std::string Errors(const ConvertResult& r) {
  std::string s;
  for (const Diagnostic& d : r.diagnostics)
    s += std::to_string(d.line) + ":" + std::to_string(d.column) + ": " + d.message + "\n";
  return s;
}

TEST(ConvertSourceTest, EachKindOfLineBecomesItsRecord) {
  auto r = Convert({"#TITLE My Book", "= Chapter 1 {#ch1}", "Some text, see [[intro|the intro]].",
                    "", "== Intro {#intro}", "========= Hidden", "#INCLUDE PIC.PCX the picture {#pic}",
                    "  kept   as written"});
  ASSERT_EQ(Errors(r), "");
  ASSERT_EQ(r.records.size(), 8u);
  EXPECT_EQ(r.records[0].text, "#TITLE My Book");
  EXPECT_EQ(r.records[0].level, 0);
  EXPECT_EQ(r.records[1].text, "Chapter 1");
  EXPECT_EQ(r.records[1].level, 1);
  EXPECT_EQ(r.records[1].targetId, 1);
  EXPECT_EQ(r.records[2].text, "Some text, see " + kStart + "the intro" + kEnd + ".");
  EXPECT_EQ(r.records[2].linkIds[0], 2);  // defined later, numbered in order of definition
  EXPECT_EQ(r.records[2].linkIds[1], 0);
  EXPECT_EQ(r.records[3].text, "");
  EXPECT_EQ(r.records[4].level, 2);
  EXPECT_EQ(r.records[4].targetId, 2);
  EXPECT_EQ(r.records[5].text, "Hidden");
  EXPECT_EQ(r.records[5].level, 9);
  EXPECT_EQ(r.records[5].targetId, 0);
  EXPECT_EQ(r.records[6].text, "#INCLUDE PIC.PCX the picture");
  EXPECT_EQ(r.records[6].targetId, 3);
  EXPECT_EQ(r.records[7].text, "  kept   as written");
}

TEST(ConvertSourceTest, ShortLinksShowTheirTargetsText) {
  auto r = Convert({"= The {{Start}} [[pic]] {#start}", "#include kit.pcx {#pic}",
                    "See [[start]] and [[pic]]."});
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(r.records[0].text, "The " + kKwStart + "Start" + kKwEnd + " " + kStart + "kit.pcx" + kEnd);
  EXPECT_EQ(r.records[0].linkIds[0], 2);
  // A link to a heading shows its text without the marks.
  EXPECT_EQ(r.records[2].text, "See " + kStart + "The Start kit.pcx" + kEnd + " and " + kStart +
                                   "kit.pcx" + kEnd + ".");
  EXPECT_EQ(r.records[2].linkIds[0], 1);
  EXPECT_EQ(r.records[2].linkIds[1], 2);
}

TEST(ConvertSourceTest, MarkupAndEscapes) {
  struct Case {
    std::string source, text;
  } cases[] = {
      {"a {{key word}} b", "a " + kKwStart + "key word" + kKwEnd + " b"},
      {"\\[[not a link]]", "[[not a link]]"},
      {"\\{{no}} \\{#x}", "{{no}} {#x}"},
      {"\\= starts with =", "= starts with ="},
      {"a \\\\ b C:\\BOOKS\\", "a \\ b C:\\BOOKS"},  // a lone "\" at the end keeps the line
      {"]] and }} alone", "]] and }} alone"},
      {"{{see [[t|a \\]] b]]}}", kKwStart + "see " + kStart + "a ]] b" + kEnd + kKwEnd},
  };
  for (const Case& c : cases) {
    auto r = Convert({"= T {#t}", c.source});
    ASSERT_EQ(Errors(r), "") << c.source;
    EXPECT_EQ(r.records[1].text, c.text) << c.source;
  }
  auto heading = Convert({"==== four"});
  EXPECT_EQ(heading.records[0].level, 4);
  auto rule = Convert({"====="});
  EXPECT_EQ(rule.records[0].level, 0);
  EXPECT_EQ(rule.records[0].text, "=====");
}

TEST(ConvertSourceTest, TextBecomesCodePage437) {
  auto r = Convert({"Größe ½ ░▒▓ │┼│ café", "\tTab", "←R5"});
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(r.records[0].text, "Gr\x94\xE1" "e \xAB \xB0\xB1\xB2 \xB3\xC5\xB3 caf\x82");
  EXPECT_EQ(r.records[1].text, "        Tab");  // a tab to column 9, then kept (it begins with a blank)
  EXPECT_EQ(r.records[2].text, "\x1BR5");       // ESC at the start: a control line, kept
}

TEST(ConvertSourceTest, ParagraphsAreReflowedToTheWidth) {
  auto r = Convert({"one two three", "four five six seven", "", "eight nine"}, 10);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"one two", "three four", "five six", "seven", "",
                                                "eight nine"}));
}

TEST(ConvertSourceTest, BlanksInsideALineAreKeptAndDroppedAtABreak) {
  auto r = Convert({"Say \"F1=help    Esc=cancel\".  Then", "go on:  aaaa  bbbb"}, 41);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"Say \"F1=help    Esc=cancel\".  Then go on:", "aaaa  bbbb"}));
}

TEST(ConvertSourceTest, ALinkAtTheWrapPointMovesWholeToTheNextLine) {
  // "aaa bbb " fills 8 of 12 columns; the link is 8 wide with its marks.
  auto r = Convert({"= T {#t}", "aaa bbb [[t|x y z]] ccc"}, 12);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"T", "aaa bbb", kStart + "x y z" + kEnd + " ccc"}));
  // Punctuation glued to a link travels with it.
  auto glued = Convert({"= T {#t}", "aaaaaaa [[t|x]]."}, 10);
  EXPECT_EQ(Texts(glued), (std::vector<std::string>{"T", "aaaaaaa", kStart + "x" + kEnd + "."}));
}

TEST(ConvertSourceTest, NoReflowedLineBeginsWithADirectiveControlOrHeadingByte) {
  // "#5" at the start of an object line would be a directive (dropped by the
  // builder), ESC a control line and 0x18 a heading: such a word stays with
  // the word before it.
  auto r = Convert({"aaaa #5 bb", "cc \x1b" "R5 dd ↑ ee"}, 5);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"aaaa #5", "bb", "cc \x1b" "R5", "dd \x18", "ee"}));
}

TEST(ConvertSourceTest, KeywordMarksTakeNoColumns) {
  auto r = Convert({"aaaa {{bbbb}}"}, 9);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"aaaa " + kKwStart + "bbbb" + kKwEnd}));
}

TEST(ConvertSourceTest, KeptLinesAreNeitherJoinedNorBroken) {
  auto r = Convert({"one two", "  indented   code", "three", "hard   line\\", "four five"}, 40);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"one two", "  indented   code", "three",
                                                "hard   line", "four five"}));
  auto keep = Convert({"one", "two"}, 40, true);
  EXPECT_EQ(Texts(keep), (std::vector<std::string>{"one", "two"}));
}

TEST(ConvertSourceTest, AWordWiderThanTheWidthStandsAlone) {
  auto r = Convert({"a verylongword b"}, 6);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"a", "verylongword", "b"}));
}

TEST(ConvertSourceTest, ReflowStartsANewLineBeforeANinthLink) {
  std::string line;
  for (int i = 0; i < 10; ++i) line += "[[t|x]] ";
  auto r = Convert({"= T {#t}", line});
  ASSERT_EQ(Errors(r), "");
  ASSERT_EQ(r.records.size(), 3u);
  EXPECT_EQ(r.records[1].linkIds[7], 1);
  EXPECT_EQ(r.records[2].text, kStart + "x" + kEnd + " " + kStart + "x" + kEnd);
}

TEST(ConvertSourceTest, ErrorsNameLineAndColumnAndWriteNothing) {
  const std::string long99(99, 'x');
  std::string nineLinks;
  for (int i = 0; i < 9; ++i) nineLinks += "[[t]]";
  struct Case {
    std::vector<std::string> source;
    int line, column;
    std::string message;
    bool keepLines = false;
  } cases[] = {
      {{"= T {#t}", "see [[nowhere|x]]"}, 2, 5, "unknown link name \"nowhere\""},
      {{"= T {#t}", "== U {#t}"}, 2, 6, "the name \"t\" is already defined in line 1"},
      {{"#INCLUDE A.PCX {#t}", "= U {#t}"}, 2, 5, "already defined"},
      {{" " + long99}, 1, 99, "cannot be reflowed"},
      {{long99}, 1, 1, "a word of 99 bytes cannot be reflowed"},
      {{"= " + long99}, 1, 101, "cannot be reflowed (a heading)"},
      {{"#REM " + long99}, 1, 99, "directive is 104 bytes"},
      {{"= T {#t}", nineLinks}, 2, 41, "more than 8 links in one line"},
      {{"= T {#t}", "a [[t]] [[t]] [[t]] [[t]] [[t]] [[t]] [[t]] [[t]] [[t]]"}, 2, 51,
       "more than 8 links", true},
      {{"========== ten"}, 1, 10, "heading level 10 is outside 1-9"},
      {{"price: 5 €"}, 1, 10, "the character € has no code page 437 byte"},
      {{"bad \xFF byte"}, 1, 5, "not valid UTF-8"},
      {{"\tx ≤ y"}, 1, 4, "keyword start mark"},
      {{"a → b"}, 1, 3, "end-of-file mark"},
      {{"a ► b"}, 1, 3, "link end mark"},
      {{"= T {#t}", "x [[t|open"}, 2, 3, "the link is not closed"},
      {{"x {{open"}, 1, 3, "the keyword is not closed"},
      {{"= T {#t}", "[[t|a [[t]] b]]"}, 2, 7, "a link cannot hold another link"},
      {{"= T {#t}", "[[t|]]"}, 2, 1, "the link has no text"},
      {{"= T {#t}", "[[t|a {{b]] c}}"}, 2, 7, "the keyword must close before the link"},
      {{"[[bad name|x]]"}, 1, 1, "may hold only letters"},
      {{"= #not {#t}"}, 1, 3, "cannot begin with #"},
      {{"↑ moves up"}, 1, 1, "cannot begin with ↑ (0x18)"},
      {{"text", "↑ kept\\"}, 2, 1, "cannot begin with ↑ (0x18)"},
      {{std::string("a\0b", 3)}, 1, 2, "zero byte"},
      {{"a \x1a b"}, 1, 3, "end-of-file mark"},
  };
  for (const Case& c : cases) {
    auto r = Convert(c.source, kDefaultWidth, c.keepLines);
    ASSERT_FALSE(r.diagnostics.empty()) << c.message;
    EXPECT_EQ(r.diagnostics[0].line, c.line) << Errors(r);
    EXPECT_EQ(r.diagnostics[0].column, c.column) << Errors(r);
    EXPECT_NE(r.diagnostics[0].message.find(c.message), std::string::npos) << Errors(r);
    EXPECT_TRUE(r.records.empty());
  }
}

TEST(ConvertSourceTest, AllErrorsOfAFileAreReportedInLineOrder) {
  auto r = Convert({"[[a]]", "ok", "[[b]]"});
  ASSERT_EQ(r.diagnostics.size(), 2u);
  EXPECT_EQ(r.diagnostics[0].line, 1);
  EXPECT_EQ(r.diagnostics[1].line, 3);
}

TEST(ConvertSourceTest, AByteOrderMarkIsSkipped) {
  auto r = Convert({"\xEF\xBB\xBF= Title"});
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(r.records[0].level, 1);
}

}  // namespace
}  // namespace zdkobj
