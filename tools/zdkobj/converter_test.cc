/*
 * Runs small sources through ConvertSource and ConvertBook and compares the records and messages
 * with what is expected. The first half gives single lines in the kit's format and covers markup,
 * reflowing, links and errors. The second half gives whole named files, often several to a book,
 * and covers links between them, repeated reading, warnings and #INCLUDE lines. Tests that index
 * into the records usually compare the messages with "" first, because one error clears all
 * records.
 */
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/converter_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdkobj {
namespace {

using bookformat::ObjectRecord;

// The marks that enclose a link and a keyword in a record. Code page 437 has characters at these
// bytes too, such as ► at 0x10 and ≤ at 0xF3, which is why the error cases below refuse them in a
// source.
const std::string kStart(1, '\x11');
const std::string kEnd(1, '\x10');
const std::string kKwStart(1, '\xF3');
const std::string kKwEnd(1, '\xF2');

// Sets only the width and keepLines; every other option keeps its default.
ConvertResult Convert(const std::vector<std::string>& lines, int width = kDefaultWidth,
                      bool keepLines = false) {
  return ConvertSource(lines, {width, keepLines});
}

// Only the texts, for tests of reflowing; levels, target ids and link ids are not compared by it.
std::vector<std::string> Texts(const ConvertResult& r) {
  std::vector<std::string> t;
  for (const ObjectRecord& rec : r.records) t.push_back(rec.text);
  return t;
}

// Warnings are included as well, so an empty string means that the conversion had nothing at all
// to say.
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
  // Eight lines give eight records because the one line of paragraph text fits the width and needs
  // no break.
  ASSERT_EQ(r.records.size(), 8u);
  EXPECT_EQ(r.records[0].text, "#TITLE My Book");
  EXPECT_EQ(r.records[0].level, 0);
  EXPECT_EQ(r.records[1].text, "Chapter 1");
  EXPECT_EQ(r.records[1].level, 1);
  EXPECT_EQ(r.records[1].targetId, 1);
  EXPECT_EQ(r.records[2].text, "Some text, see " + kStart + "the intro" + kEnd + ".");
  EXPECT_EQ(r.records[2].linkIds[0], 2);  // defined later, numbered in order of definition
  // Link ids fill the slots from the front; a slot without a link is 0.
  EXPECT_EQ(r.records[2].linkIds[1], 0);
  EXPECT_EQ(r.records[3].text, "");
  EXPECT_EQ(r.records[4].level, 2);
  EXPECT_EQ(r.records[4].targetId, 2);
  EXPECT_EQ(r.records[5].text, "Hidden");
  EXPECT_EQ(r.records[5].level, 9);
  // A heading without {#name} that no link leads to gets no id, so the picture after it is number
  // 3.
  EXPECT_EQ(r.records[5].targetId, 0);
  EXPECT_EQ(r.records[6].text, "#INCLUDE PIC.PCX the picture");
  EXPECT_EQ(r.records[6].targetId, 3);
  EXPECT_EQ(r.records[7].text, "  kept   as written");
}

TEST(ConvertSourceTest, ShortLinksShowTheirTargetsText) {
  // The heading's own text holds a short link to a name defined in the line after it. The text of
  // [[start]] is therefore known only when every target is, which is what the pass between
  // collecting and emitting is for.
  auto r = Convert({"= The {{Start}} [[pic]] {#start}", "#include kit.pcx {#pic}",
                    "See [[start]] and [[pic]]."});
  ASSERT_EQ(Errors(r), "");
  // A picture target without a text of its own shows its file name.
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
    // The heading defines the name t for the case that links to it and takes record 0, so the text
    // under test is record 1.
    auto r = Convert({"= T {#t}", c.source});
    ASSERT_EQ(Errors(r), "") << c.source;
    EXPECT_EQ(r.records[1].text, c.text) << c.source;
  }
  auto heading = Convert({"==== four"});
  EXPECT_EQ(heading.records[0].level, 4);
  // Equals signs alone, with no blank and text after them, are a line of text and not a heading of
  // level 5.
  auto rule = Convert({"====="});
  EXPECT_EQ(rule.records[0].level, 0);
  EXPECT_EQ(rule.records[0].text, "=====");
}

TEST(ConvertSourceTest, TextBecomesCodePage437) {
  auto r = Convert({"Größe ½ ░▒▓ │┼│ café", "\tTab", "←R5"});
  ASSERT_EQ(Errors(r), "");
  // The literal is split after \xE1 because the "e" that follows would be read as one more hex
  // digit.
  EXPECT_EQ(r.records[0].text, "Gr\x94\xE1" "e \xAB \xB0\xB1\xB2 \xB3\xC5\xB3 caf\x82");
  EXPECT_EQ(r.records[1].text, "        Tab");  // a tab to column 9, then kept (it begins with a blank)
  EXPECT_EQ(r.records[2].text, "\x1BR5");       // ESC at the start: a control line, kept
}

TEST(ConvertSourceTest, ParagraphsAreReflowedToTheWidth) {
  // "three four" is exactly 10 columns and fits, while "one two three" would be 13. The words run
  // on across the source lines; the empty line ends the paragraph and stays as a record.
  auto r = Convert({"one two three", "four five six seven", "", "eight nine"}, 10);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"one two", "three four", "five six", "seven", "",
                                                "eight nine"}));
}

TEST(ConvertSourceTest, BlanksInsideALineAreKeptAndDroppedAtABreak) {
  // The first line with "go on:" joined to it is exactly 41 columns. The two blanks after "on:"
  // fall at the break and are dropped; the others stay as they are.
  auto r = Convert({"Say \"F1=help    Esc=cancel\".  Then", "go on:  aaaa  bbbb"}, 41);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"Say \"F1=help    Esc=cancel\".  Then go on:", "aaaa  bbbb"}));
}

TEST(ConvertSourceTest, ALinkAtTheWrapPointMovesWholeToTheNextLine) {
  // "aaa bbb " fills 8 of 12 columns; the link is 8 wide with its marks.
  auto r = Convert({"= T {#t}", "aaa bbb [[t|x y z]] ccc"}, 12);
  ASSERT_EQ(Errors(r), "");
  // The blanks inside the link are no places to break: its end mark would land in another record
  // than its start mark.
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
  // "aaaa bbbb" is 9 columns, the whole width. Counted with its two marks it would be 11, and the
  // keyword would move to a second line.
  auto r = Convert({"aaaa {{bbbb}}"}, 9);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"aaaa " + kKwStart + "bbbb" + kKwEnd}));
}

TEST(ConvertSourceTest, KeptLinesAreNeitherJoinedNorBroken) {
  // A kept line ends the paragraph before it, so "three" joins neither neighbour though 40 columns
  // have room. The lone "\" that keeps "hard   line" is not part of its text.
  auto r = Convert({"one two", "  indented   code", "three", "hard   line\\", "four five"}, 40);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"one two", "  indented   code", "three",
                                                "hard   line", "four five"}));
  // The two words would fit on one line, so only keepLines holds them apart.
  auto keep = Convert({"one", "two"}, 40, true);
  EXPECT_EQ(Texts(keep), (std::vector<std::string>{"one", "two"}));
}

TEST(ConvertSourceTest, AWordWiderThanTheWidthStandsAlone) {
  // Twice the width of 6 is still no error: the word gets a line to itself. Only a word too long
  // for a record is refused, like the one of 99 bytes among the error cases.
  auto r = Convert({"a verylongword b"}, 6);
  ASSERT_EQ(Errors(r), "");
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"a", "verylongword", "b"}));
}

TEST(ConvertSourceTest, ReflowStartsANewLineBeforeANinthLink) {
  // Ten links: eight fill the first record up to linkIds[7], and the two left over make the third
  // record, after the heading's and this one.
  std::string line;
  for (int i = 0; i < 10; ++i) line += "[[t|x]] ";
  auto r = Convert({"= T {#t}", line});
  ASSERT_EQ(Errors(r), "");
  ASSERT_EQ(r.records.size(), 3u);
  EXPECT_EQ(r.records[1].linkIds[7], 1);
  EXPECT_EQ(r.records[2].text, kStart + "x" + kEnd + " " + kStart + "x" + kEnd);
}

TEST(ConvertSourceTest, ErrorsNameLineAndColumnAndWriteNothing) {
  // One byte more than a record's text takes. In a kept line the column is that of the first byte
  // too many, 99; in a heading it is 101, as "= " stands before the text. A word that would be
  // reflowed is named by its first column.
  const std::string long99(99, 'x');
  std::string nineLinks;
  // No blanks between the links, so reflowing has no place to break before the ninth. It begins in
  // column 8 * 5 + 1 = 41.
  for (int i = 0; i < 9; ++i) nineLinks += "[[t]]";
  struct Case {
    std::vector<std::string> source;
    // Both count from 1 and refer to the source as written: the tab in "\tx ≤ y" takes one column,
    // not eight, which puts ≤ in column 4.
    int line, column;
    std::string message;
    // Set for the nine links that do have blanks between them: reflowed, they would be spread over
    // two lines without an error. The ninth begins in column 3 + 8 * 6 = 51.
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
    // ASSERT and not EXPECT, as the lines after it read diagnostics[0]. Only that first message is
    // compared; a case may cause more.
    ASSERT_FALSE(r.diagnostics.empty()) << c.message;
    EXPECT_EQ(r.diagnostics[0].line, c.line) << Errors(r);
    EXPECT_EQ(r.diagnostics[0].column, c.column) << Errors(r);
    EXPECT_NE(r.diagnostics[0].message.find(c.message), std::string::npos) << Errors(r);
    EXPECT_TRUE(r.records.empty());
  }
}

TEST(ConvertSourceTest, AllErrorsOfAFileAreReportedInLineOrder) {
  // The good line between the two bad ones shows that the conversion goes on after an error
  // instead of stopping at the first.
  auto r = Convert({"[[a]]", "ok", "[[b]]"});
  ASSERT_EQ(r.diagnostics.size(), 2u);
  EXPECT_EQ(r.diagnostics[0].line, 1);
  EXPECT_EQ(r.diagnostics[1].line, 3);
}

TEST(ConvertSourceTest, AByteOrderMarkIsSkipped) {
  auto r = Convert({"\xEF\xBB\xBF= Title"});
  ASSERT_EQ(Errors(r), "");
  // Left in place, the mark would stand before the "=" and the line would not be a heading.
  EXPECT_EQ(r.records[0].level, 1);
}

}  // namespace
}  // namespace zdkobj

namespace zdkobj {
namespace {

using testing::Messages;
using Source = testing::SourceFile;

ConvertResult Sources(const std::vector<Source>& files, const ConvertOptions& options = {}) {
  return testing::ConvertFiles(files, options);
}

TEST(ConvertBookTest, LinksReachNamesInOtherSourcesByTheirPaths) {
  auto r = Sources({{"docs/a.txt", "= A {#a}\nTo [[b.txt#x]], [[b.txt]] and [[sub/c.txt#c|c]].\n"},
                    {"docs/b.txt", "= B\n== X {#x}\nBack to [[a.txt#a|a]]; [[x]] is here.\n"},
                    {"docs/sub/c.txt", "= C {#c}\nUp to [[../a.txt#]], and a {#a} of its own: [[a]]\n= A {#a}\n"}});
  ASSERT_EQ(Messages(r), "");
  ASSERT_EQ(r.records.size(), 8u);
  // Records 0 and 1 come from a.txt, 2 to 4 from b.txt and 5 to 7 from the third file, in the
  // order the sources were given.
  const auto& a = r.records[0];
  const auto& b = r.records[2];
  const auto& x = r.records[3];
  const auto& c = r.records[5];
  const auto& a2 = r.records[7];
  // Links without a text show the heading they lead to: "X" for b.txt#x and "B", the first
  // heading, for b.txt alone.
  EXPECT_EQ(r.records[1].text, "To " + kStart + "X" + kEnd + ", " + kStart + "B" + kEnd + " and " + kStart + "c" + kEnd + ".");
  EXPECT_EQ(r.records[1].linkIds[0], x.targetId);
  // A whole source leads to its first heading, which gets an id of its own.
  EXPECT_NE(b.targetId, 0);
  EXPECT_EQ(r.records[1].linkIds[1], b.targetId);
  EXPECT_EQ(r.records[1].linkIds[2], c.targetId);
  EXPECT_EQ(r.records[4].linkIds[0], a.targetId);
  EXPECT_EQ(r.records[4].linkIds[1], x.targetId);
  // Each source has names of its own.
  EXPECT_EQ(r.records[6].linkIds[0], a.targetId);
  // Both files define "a", and a plain [[a]] finds the one of its own source. The {#a} in the
  // middle of that text line defines nothing.
  EXPECT_EQ(r.records[6].linkIds[1], a2.targetId);
  EXPECT_NE(a.targetId, a2.targetId);
}

// Sources read for each pass (as the programs give them) make the book that
// sources held whole make; one that changes between the passes, or cannot
// be read again, is refused with its reason.
TEST(ConvertBookTest, SourcesReadForEachPassMakeTheSameBookAndAChangeIsRefused) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.md", "# A\n\nTo [b](b.txt#x) and a note[^1].\n\n[^1]: A note.\n"},
      {"b.txt", "= B\n== X {#x}\nBack to [[a.md#a|a]].\n"}};
  std::vector<BookSource> held, read;
  // Counts the calls of each read function, to see how many passes a source takes.
  std::vector<int> reads(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    BookSource s;
    s.name = files[i].first;
    s.format = SourceFormatOf(s.name);
    s.bytes = files[i].second;
    held.push_back(s);
    // Emptied, so that the second book can only come from what read returns.
    s.bytes = {};
    // i is captured by value because the function is called after the loop has ended; files and
    // reads outlive it.
    s.read = [&files, &reads, i] {
      ++reads[i];
      return files[i].second;
    };
    read.push_back(s);
  }
  const ConvertResult whole = ConvertBook(held, {});
  ASSERT_EQ(testing::Messages(whole), "");
  const ConvertResult again = ConvertBook(read, {});
  ASSERT_EQ(testing::Messages(again), "");
  EXPECT_EQ(Texts(again), Texts(whole));
  ASSERT_EQ(again.records.size(), whole.records.size());
  for (size_t r = 0; r < whole.records.size(); ++r) {
    EXPECT_EQ(again.records[r].targetId, whole.records[r].targetId);
    EXPECT_EQ(again.records[r].linkIds, whole.records[r].linkIds);
  }
  // Has to stand before the conversions below, which read b.txt again and would raise its count.
  EXPECT_EQ(reads, (std::vector<int>{2, 3}));  // a Markdown source has two passes, the kit's three

  int n = 0;
  // The first call, for collecting targets, returns 4 bytes; the second, for emitting records,
  // returns 12, so the length alone gives the change away.
  read[0].read = [&n] { return std::string(++n == 1 ? "# A\n" : "# A changed\n"); };
  ConvertResult changed = ConvertBook(read, {});
  EXPECT_EQ(testing::Messages(changed), "zdkobj:0:0 e a.md changed while the book was made\n");
  EXPECT_TRUE(changed.records.empty());

  // Fails at the very first read. ConvertBook catches the exception and returns it as a message,
  // so the caller has nothing to catch.
  read[0].read = []() -> std::string { throw SourceReadError{"cannot read a.md: file not found"}; };
  EXPECT_EQ(testing::Messages(ConvertBook(read, {})), "zdkobj:0:0 e cannot read a.md: file not found\n");
}

TEST(ConvertBookTest, UnknownNamesSuggestTheNearestOne) {
  auto r = Sources({{"a.txt", "= Intro {#intro}\n== Setup {#setup}\n[[Intro]] [[inrto]] [[zebra]] [[b.txt#setpu]] "
                              "[[nofile.txt#x]]\n"},
                    {"b.txt", "= B {#setup}\n"}});
  // Names are compared with their letter case, so "Intro" is unknown though "intro" exists. A
  // suggestion does not rescue the link: it stays an error and the records are cleared. "setpu" is
  // matched against the names of b.txt.
  EXPECT_TRUE(r.records.empty());
  EXPECT_EQ(Messages(r),
            "a.txt:3:1 e unknown link name \"Intro\"; did you mean \"intro\"?\n"
            "a.txt:3:11 e unknown link name \"inrto\"; did you mean \"intro\"?\n"
            "a.txt:3:21 e unknown link name \"zebra\"\n"
            "a.txt:3:31 e unknown link name \"setpu\" in b.txt; did you mean \"setup\"?\n"
            "a.txt:3:47 e the link names the file \"nofile.txt\", which is not one of the book's sources\n");
}

TEST(ConvertBookTest, WarnsWhereTheBookWouldShowLessThanTheSource) {
  // Two blanks and 77 letters make 79 columns, so the last "w" is already the first column not
  // shown; " tail" brings it to 84. The blanks at the front keep the line as written, otherwise it
  // would be reflowed and never be too wide.
  const std::string wide = "  " + std::string(77, 'w') + " tail";
  auto r = Sources({{"a.txt", "#KEYWORD early\n=Heading\n= Real\n" + wide + "\n#keyword fine\n"}});
  ASSERT_FALSE(HasErrors(r.diagnostics)) << Messages(r);
  // Warnings, unlike errors, leave the records in place: one for each of the five lines.
  EXPECT_EQ(r.records.size(), 5u);
  EXPECT_EQ(Messages(r),
            "a.txt:1:1 w a keyword before the first heading points at the book's empty first module; put it after a "
            "heading\n"
            "a.txt:2:1 w the line begins with \"=\" but no blank follows, so it is text, not a heading; write \"= "
            "Heading\" for a heading or \"\\=\" for the text\n"
            "a.txt:4:79 w the line is 84 columns wide; the reader shows 78, the rest is never seen\n");
  // A line of text that begins with a hash sign, within a paragraph, is a
  // directive that splits it; one between paragraphs, or right after a
  // heading, is where directives stand.
  auto split = Sources({{"a.txt", "= T\n#KEYWORD t\nsome text\n#KEYWORD lost\nmore text\n\n"
                                  "last line\n#REM after\n\n#REM before\nnext\n"}});
  EXPECT_EQ(Messages(split),
            "a.txt:4:1 w a directive between two lines of a paragraph; if it is text, reword the line so that it "
            "does not begin with \"#\"\n");
  // A rule of equals signs and "=>" are no headings that lost a blank.
  auto rule = Sources({{"a.txt", "= T\n=====\n=> x\n"}});
  EXPECT_EQ(Messages(rule), "");
}

TEST(ConvertBookTest, HeadingsOfLevelsOneAndTwoCanBeKeywords) {
  ConvertOptions o;
  o.headingKeywords = HeadingKeywords::kLevels1And2;
  auto r = Sources({{"a.txt", "= One\n== Two {{x}}\n=== Three\n"}}, o);
  ASSERT_EQ(Messages(r), "");
  // The directive comes right after its heading and takes the heading's text without the keyword
  // marks, "Two x". Level 3 gets none.
  EXPECT_EQ(Texts(r), (std::vector<std::string>{"One", "#KEYWORD One", "Two " + kKwStart + "x" + kKwEnd,
                                                "#KEYWORD Two x", "Three"}));
}

TEST(ConvertBookTest, IncludeLinesNameTheirFilesWhereTheBuilderLooks) {
  const std::string source = "= T\n#INCLUDE kit.pcx the picture {#k}\n#include shots/MainWindow.PNG {#m}\n[[m]]\n";
  // From where zdkobj runs: the kit's own lines as written, a picture as the
  // PCX file made beside the object file.
  ConvertOptions here;
  here.placement.directory = "out/";
  auto r = Sources({{"doc/a.txt", source}}, here);
  ASSERT_EQ(Messages(r), "");
  EXPECT_EQ(r.records[1].text, "#INCLUDE kit.pcx the picture");
  // The name is cut to 8 letters and put in capitals, MainWindow to MAINWIND, with the extension
  // of the file that is made.
  EXPECT_EQ(r.records[2].text, "#include out/MAINWIND.PCX");
  // The link shows the name as the source gives it, not that of the PCX file.
  EXPECT_EQ(r.records[3].text, kStart + "shots/MainWindow.PNG" + kEnd);
  ASSERT_EQ(r.includes.size(), 2u);
  // The directory of the source comes first, then the path as written.
  EXPECT_EQ(r.includes[0].candidates, (std::vector<std::string>{"doc/kit.pcx", "kit.pcx"}));
  // Empty here, as the line keeps naming the kit's own file where it is; only the picture has a
  // file to be made.
  EXPECT_EQ(r.includes[0].target, "");
  EXPECT_EQ(r.includes[0].line, 2);
  // The column of the file name, after the 9 characters of "#INCLUDE ".
  EXPECT_EQ(r.includes[0].column, 10);
  EXPECT_EQ(r.includes[1].target, "out/MAINWIND.PCX");
  EXPECT_TRUE(r.includes[1].picture);
  // Gathered: every file beside the object file, named without a directory.
  ConvertOptions gathered = here;
  gathered.placement.mode = IncludePlacement::Mode::kGathered;
  auto g = Sources({{"doc/a.txt", source}}, gathered);
  ASSERT_EQ(Messages(g), "");
  EXPECT_EQ(g.records[1].text, "#INCLUDE KIT.PCX the picture");
  EXPECT_EQ(g.records[2].text, "#include MAINWIND.PCX");
  // The target still carries the directory of the object file, although the record names the file
  // without one.
  EXPECT_EQ(g.includes[0].target, "out/KIT.PCX");
  // Two files of one name cannot both be in the one book directory.
  auto clash = Sources({{"a.txt", "#INCLUDE x/kit.pcx\n#INCLUDE y/kit.pcx\n"}}, gathered);
  // Both paths shorten to KIT.PCX. The error is placed at the second line, the one that finds the
  // name taken.
  EXPECT_NE(Messages(clash).find("a.txt:2:10 e the book already holds a file KIT.PCX"), std::string::npos)
      << Messages(clash);
}

}  // namespace
}  // namespace zdkobj
