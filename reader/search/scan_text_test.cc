// The scan's quick forms against the plain ones they stand for: the same
// lines read, the same text prepared, the same match found, on tables of
// awkward cases and on random lines built from the bytes that matter.
#include "reader/search/scan_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/basic_text.h"
#include "host/files.h"
#include "reader/core/module_loader.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

// Random text from the bytes the rules treat specially, and a few letters.
std::string RandomText(std::mt19937& random, size_t maxLength) {
  // The NUL is added on its own because a string built from a literal ends at the first NUL and
  // would lose it.
  static const std::string kBytes = std::string("ab zZ-.,'\"\x11\x16\x10,1\x82\x90\x81\xE1") + '\0';
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, kBytes.size() - 1);
  std::string s;
  for (size_t n = length(random); n > 0; --n) s += kBytes[pick(random)];
  return s;
}

// The lines as TextInput gives them, the reference the quick reader is held against.
std::vector<std::string> LinesAsTextInputReadsThem(const std::string& file) {
  std::vector<std::string> lines;
  host::TextInput in(file);
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  return lines;
}

// The result of ReadModuleLines is not looked at, so a failed read shows only as missing lines.
std::vector<std::string> LinesAsTheScanReadsThem(const std::string& file) {
  std::vector<std::string> lines;
  ReadModuleLines(
      file, [] {},
      [&](std::string_view line) {
        // The view is copied into a string at once: in a file read line by line it holds only
        // until the next line is handed over.
        lines.emplace_back(line);
        return true;
      });
  return lines;
}

TEST(ReadModuleLines, ShouldCutLinesAsTextInputDoes) {
  test_support::TempDirectory dir;
  // A lone CR ends a line by itself, so "a\nb\rc\r\nd" gives four lines and "lone\r\rcr" three,
  // the middle one empty. The literal with "after" is cut in two because its first letter would
  // otherwise be read as one more hex digit of \x1A.
  const std::vector<std::string> contents = {"",
                                             "one",
                                             "one\r\n",
                                             "one\r\ntwo",
                                             "a\nb\rc\r\nd",
                                             "\r\n\r\n",
                                             "\n",
                                             "\r",
                                             "lone\r\rcr",
                                             "end\x1A"
                                             "after\r\n",
                                             "\x1A",
                                             "x\r\x1A",
                                             "x\r\n\x1A",
                                             "tail\r\n\r\nmore\n"};
  for (const std::string& bytes : contents) {
    dir.Write("M.ZDX", bytes);
    EXPECT_EQ(LinesAsTheScanReadsThem(dir.Path("M.ZDX")),
              LinesAsTextInputReadsThem(dir.Path("M.ZDX")))
        << testing::PrintToString(bytes);
  }
  // A file too large to be read at once goes line by line, with the same lines.
  std::string big;
  while (big.size() < (3u << 20) / 2) big += "a line of a big module\r\nand\rone more\n";
  // The loop ends at 1,572,864 bytes or a little more, above the 1,048,576 of kWholeFileBytes.
  // "last" has no line end and must still come out as a line.
  dir.Write("BIG.ZDX", big + "last");
  EXPECT_EQ(LinesAsTheScanReadsThem(dir.Path("BIG.ZDX")),
            LinesAsTextInputReadsThem(dir.Path("BIG.ZDX")));
}

TEST(ReadModuleLines, ShouldStopWhenAskedToAndTellAFileThatCannotBeRead) {
  test_support::TempDirectory dir;
  dir.WriteLines("M.ZDX", {"one", "two", "three"});
  std::vector<std::string> seen;
  EXPECT_TRUE(ReadModuleLines(
      dir.Path("M.ZDX"), [&] { seen.emplace_back("opened"); },
      [&](std::string_view line) {
        seen.emplace_back(line);
        // seen counts "opened" too, so its size is 2 after "one" and 3 after "two", where take
        // returns false. "three" is not handed over, and the call still returns true because
        // stopping early is no failure.
        return seen.size() < 3;
      }));
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "one", "two"}));
  // A missing file and a directory cannot be read: nothing is called.
  for (const std::string name : {"MISSING.ZDX", "DIR"}) {
    std::filesystem::create_directories(dir.Path("DIR"));
    EXPECT_FALSE(ReadModuleLines(
        dir.Path(name), [] { ADD_FAILURE() << "opened"; },
        [](std::string_view) {
          ADD_FAILURE() << "a line";
          return true;
        }))
        << name;
  }
}

TEST(StripMarkupInto, ShouldGiveWhatStripMarkupGives) {
  const std::vector<std::string> lines = {"plain",
                                          "\x11ZDT00001.ZDX,3\x16see this\x10 and more",
                                          "a \x11open with no end",
                                          "\x16text mark first\x11X,1\x16 link\x10",
                                          "\x10\x10\x11\x11\x16\x16",
                                          ""};
  for (const std::string& line : lines) {
    // The string starts out filled because StripMarkupInto must replace what it is given; an
    // append, or an early return for the empty line, would leave the old text in it.
    std::string out = "left over";
    StripMarkupInto(line, out);
    EXPECT_EQ(out, StripMarkup(line)) << testing::PrintToString(line);
  }
  // With a fixed seed a failing line comes up again on the next run with the same library.
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::string line = RandomText(random, 30);
    std::string out;
    StripMarkupInto(line, out);
    ASSERT_EQ(out, StripMarkup(line)) << testing::PrintToString(line);
  }
}

// Any bytes, mostly letters and blanks as in a book's text.
std::string AnyText(std::mt19937& random, size_t maxLength) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  std::string s;
  for (size_t n = length(random); n > 0; --n) {
    const int k = kind(random);
    // One character in four is any byte and one in four a blank. The other half runs from 'A' (65)
    // to 'z' (65 + 57 = 122), so it also takes in the six signs between the two alphabets.
    s += static_cast<char>(k == 0 ? byte(random) : k == 1 ? ' ' : 'A' + byte(random) % 58);
  }
  return s;
}

TEST(ScanText, ShouldPrepareALineAsTheScanRulesDo) {
  std::mt19937 random(11);
  // Whether periods and commas are blanked depends on the term: " V2.0 " keeps periods, "A,B"
  // keeps commas, and the others keep neither.
  for (const std::string term : {"ZYMURGY", " V2.0 ", "A,B", "caf\x82", "\"Q\""}) {
    for (bool matchCase : {false, true}) {
      // One object prepares all the lines of a term, so anything left in its buffer from the line
      // before would show as a difference.
      ScanText text(matchCase, term);
      for (int i = 0; i < 10000; ++i) {
        const std::string line = i % 2 ? RandomText(random, 40) : AnyText(random, 70);
        // The order matters. Trimming after StripMarkup also takes blanks that stood just inside a
        // link mark. Blanking comes last, so a quote at the edge of the text leaves a blank that
        // is not trimmed.
        std::string expected = host::Trim(StripMarkup(line));
        if (!matchCase) expected = SearchCapitals(expected);
        BlankForTerm(expected, term);
        std::string out;
        text.Prepare(line, out);
        ASSERT_EQ(out, expected) << testing::PrintToString(line) << " for " << term;
      }
    }
  }
}

// MatchInLine as the rules state it, one string at a time.
int PlainMatch(std::string line, std::string following, const std::string& term) {
  // Quotes and apostrophes are blanked for any term, periods and commas only when the term has
  // none. So " computer " is found in "a computer." while "V2.0" still finds its period.
  for (std::string* text : {&line, &following})
    for (char& c : *text)
      if (c == '"' || c == '\'' || (term.find('.') == std::string::npos && c == '.') ||
          (term.find(',') == std::string::npos && c == ','))
        c = ' ';
  // A term framed for whole words matches from the blank before the word, so w moves the reported
  // column on by one to the word itself.
  const long w = !term.empty() && term[0] == ' ' ? 1 : 0;
  const long t = static_cast<long>(term.size()), l = static_cast<long>(line.size());
  std::string searched;
  long limit;
  // A text that is only "-" is not joined this way: the hyphen must have something before it.
  if (l > 1 && line.back() == '-') {
    searched = " " + host::Left(line, l - 1) + following + " ";
    // This limit also admits a match that starts at the first character of the following text, and
    // it gets the hyphen's column: "com-" and "puter" with the term "puter" give 5 + 0 - 1 = 4.
    limit = t + l - w;
  } else {
    searched = " " + line + " " + following + " ";
    // The cut keeps a match from beginning in the following text, though it may run on into it.
    // For "a b", nothing following and the term " b ", the limit is 3 + 3 - 1 + 1 = 6, the match
    // is at 3, and the result is 3 + 1 - 1 = 3, the column of b.
    limit = t + l - w + 1;
  }
  const long at = host::InStr(host::Left(searched, limit), term);
  return at == 0 ? 0 : static_cast<int>(at + w - 1);
}

TEST(MatchBlanked, ShouldFindWhatThePlainRuleFinds) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> framed(0, 1);
  for (int i = 0; i < 50000; ++i) {
    // Trimmed first, so that a term has either no blank at its ends or exactly the one on each
    // side that the framing adds.
    std::string term = host::Trim(RandomText(random, 4));
    if (framed(random)) term = " " + term + " ";
    std::string line = RandomText(random, 12), following = RandomText(random, 12);
    const int expected = PlainMatch(line, following, term);
    ASSERT_EQ(MatchInLine(line, following, term), expected)
        << testing::PrintToString(line) << " / " << testing::PrintToString(following) << " / "
        << testing::PrintToString(term);
  }
}

// The scan's term, which prepares only the lines near its key, finds a term
// in the same line of a module as the plain rule asks of every pair of lines.
TEST(ScanTerm, ShouldFindATermInTheLineThePlainRuleFindsItIn) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> coin(0, 1), lineCount(0, 12);
  for (int i = 0; i < 20000; ++i) {
    const bool matchCase = coin(random);
    std::string term = host::Trim(RandomText(random, 4));
    if (!matchCase) term = SearchCapitals(term);
    if (coin(random)) term = " " + term + " ";
    // A term of blanks only has no run to look for, so it is left out here.
    if (host::Trim(term).empty()) continue;
    std::vector<std::string> lines(static_cast<size_t>(lineCount(random)));
    for (std::string& line : lines) line = RandomText(random, 16);
    // The plain rule: each line's text against the next one's, the last
    // against nothing.
    size_t expected = lines.size() + 1;  // not found
    std::string previous;
    // The loop makes one pass more than there are lines, with an empty text, so that the last line
    // is matched too.
    for (size_t k = 0; k <= lines.size() && expected > lines.size(); ++k) {
      std::string text;
      if (k < lines.size()) {
        text = host::Trim(StripMarkup(lines[k]));
        if (!matchCase) text = SearchCapitals(text);
      }
      if (PlainMatch(previous, text, term) > 0) expected = k;
      BlankForTerm(text, term);
      // Blanking can leave a blank at the end that hides a hyphen: com-" becomes "com- " and must
      // be trimmed to "com-" to join the next line.
      previous = host::RTrim(text);
    }
    ScanTerm scanned(matchCase, term);
    scanned.Restart(i % 2 == 0);  // the lines kept as handed, or copied
    // Counted as expected is: the index of the line whose taking brought the match, lines.size()
    // when only TakeEnd brought it, and one more when nothing did.
    size_t found = lines.size() + 1;
    for (size_t k = 0; k < lines.size() && found > lines.size(); ++k)
      if (scanned.TakeLine(lines[k])) found = k;
    if (found > lines.size() && scanned.TakeEnd()) found = lines.size();
    std::string shown;
    for (const std::string& line : lines) shown += testing::PrintToString(line) + " ";
    ASSERT_EQ(found, expected) << shown << "for " << testing::PrintToString(term);
    EXPECT_EQ(scanned.found, found <= lines.size());
  }
}

}  // namespace
}  // namespace zdt
