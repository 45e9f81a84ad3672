/*
 * Tests the line matcher alone on pairs of texts, then FindNext and FindDialog on a small document
 * in a reader with a headless display. The fixture's SetDocument fills the document and puts the
 * cursor at its start, Find builds a settings string, and Cursor and Row read back what the search
 * did. The dialog tests queue their keys before they call FindDialog, which takes them as it runs,
 * and look at the screen through a hook called for the keys taken.
 */
#include "reader/search/find.h"
#include "reader/views/text_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/toolkit/screen.h"
#include "reader/views/attach_views.h"

namespace zdt {
namespace {

// One call of MatchInLine: two neighbouring lines, the term, and the column expected, counted from
// 1, with 0 for no match.
struct MatchCase {
  std::string line, following, term;
  int column;
};

// The texts are in capitals because MatchInLine compares bytes as they are; evening out the case
// is left to its callers.
TEST(MatchInLine, ShouldFindTermsByTheLineRules) {
  const std::vector<MatchCase> cases = {
      {"A LINK HERE", "", "LINK", 3},
      {"NOTHING", "", "LINK", 0},
      // Whole word: framed terms, punctuation turned to blanks.
      {"THIS TEST, AGAIN", "", " TEST ", 6},
      {"A TEST.", "", " TEST ", 3},
      {"TEST", "", " TEST ", 1},
      {"THE TESTS", "", " TEST ", 0},
      {"RETEST IT", "", " TEST ", 0},
      {"(TEST)", "", " TEST ", 0},
      {"SAY \"TEST\" NOW", "", " TEST ", 6},
      // A phrase continued into the following line, and a hyphenated word.
      {"SAY HELLO", "WORLD AGAIN", "HELLO WORLD", 5},
      {"AN EXAM-", "PLE FOLLOWS", "EXAMPLE", 4},
      // The match may begin at most one character past the end of the line.
      {"ABC", "DEF", "DEF", 0},
      {"ABC", "DEF", " DEF", 0},
      {"ABC", "DEF", "C D", 3},
      // Apostrophes never survive in the text; a period in the term keeps
      // the text's periods.
      {"DON'T DO IT", "", "DON'T", 0},
      {"VERSION V2.0 NOW", "", "V2.0", 9},
      {"VERSION V2.0 NOW", "", " V2 ", 9},
      {"", "", "X", 0},
      {"ANY", "", "", 0},
  };
  for (const MatchCase& c : cases) {
    // Copies, because MatchInLine changes both texts; the message below can then still show them
    // as they were given.
    std::string line = c.line, following = c.following;
    EXPECT_EQ(MatchInLine(line, following, c.term), c.column)
        << "'" << c.line << "' / '" << c.following << "' / '" << c.term << "'";
  }
}

// "ZZZ" holds neither a period nor a comma, so both are blanked, and this happens though nothing
// matches. "A.B" keeps the text's period but still loses its comma.
TEST(MatchInLine, ShouldBlankPunctuationInTheCallersTexts) {
  std::string line = "IT'S \"ON\", OK.", following = "NEXT, ONE.";
  MatchInLine(line, following, "ZZZ");
  EXPECT_EQ(line, "IT S  ON   OK ");
  EXPECT_EQ(following, "NEXT  ONE ");
  line = "A.B,C";
  following = "";
  MatchInLine(line, following, "A.B");
  EXPECT_EQ(line, "A.B C");
}

// The headless display, keeping every hint line it was shown.
class RecordingBackend : public host::HeadlessBackend {
 public:
  // Row 25 of each screen shown, oldest first.
  std::vector<std::string> hints;

 protected:
  void Show(const host::ScreenModel& screen) override {
    hints.push_back(screen.RowText(25));
    HeadlessBackend::Show(screen);
  }
};

class FindTest : public ::testing::Test {
 protected:
  FindTest() { AttachViews(state_); }
  void SetDocument(const std::vector<std::string>& lines) {
    // Some tests set a second document, so the lines of the first must go before new ones are
    // appended.
    ClearDocument(state_);
    for (const std::string& line : lines) state_.document.AppendLine(line);
    state_.view.cursorLine = 1;
    state_.view.cursorCol = 1;
    state_.view.topLine = 1;
  }
  // Settings from the four option characters and the text.
  int Find(const std::string& options, const std::string& text) {
    // options must be exactly four characters long, since the text is read from the fifth on.
    return FindNext(state_, options + text);
  }
  std::pair<int, int> Cursor() const { return {state_.view.cursorLine, state_.view.cursorCol}; }
  std::string Row(int row) const { return state_.ui.screen.RowText(row); }

  // Declared before state_, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  RecordingBackend backend_;
  ReaderState state_{backend_};
};

TEST_F(FindTest, ShouldStartAfterTheCursorColumnAndFindTheNextOccurrence) {
  SetDocument({"LINK one LINK two", "and a link"});
  EXPECT_EQ(Find("    ", "link"), 1);
  // The text after the cursor is "INK one LINK two", where LINK is at 9, and 1 + 9 = 10.
  EXPECT_EQ(Cursor(), std::make_pair(1, 10));
  EXPECT_EQ(Find("    ", "link"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(2, 7));
  // No wrap-around: the cursor stays on the last match.
  EXPECT_EQ(Find("    ", "link"), 0);
  EXPECT_EQ(Cursor(), std::make_pair(2, 7));
  // The hint line is cleared after a failed search as well.
  EXPECT_EQ(Row(25), host::Space(80));
}

TEST_F(FindTest, ShouldFindAMatchOnTheLastLine) {
  // The match is in the last line, which is reached only in the pass that has no following line.
  SetDocument({"first", "second", "the end"});
  EXPECT_EQ(Find("    ", "END"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 5));
}

TEST_F(FindTest, ShouldMatchCaseOnlyWhenAsked) {
  SetDocument({"x", "an Index", "the index"});
  EXPECT_EQ(Find("X   ", "index"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 5));
  SetDocument({"x", "an Index", "the index"});
  EXPECT_EQ(Find("    ", "index"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(2, 4));
}

TEST_F(FindTest, ShouldFindAPhraseAcrossALineBreakWithTheCursorOnItsStart) {
  SetDocument({"x", "well, hello", "world and more"});
  EXPECT_EQ(Find("    ", "hello world"), 1);
  // The comma before "hello" becomes a blank but keeps its place, so the column is still 7.
  EXPECT_EQ(Cursor(), std::make_pair(2, 7));
  SetDocument({"x", "the exam-", "ple here"});
  EXPECT_EQ(Find("    ", "example"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(2, 5));
}

TEST_F(FindTest, ShouldStopAtTheFirstOfTheQuickWords) {
  SetDocument({"x", "a dog and a cat", "cat"});
  EXPECT_EQ(Find("   X", "cat dog"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
  // Quick off: the phrase.
  SetDocument({"x", "a dog and a cat", "cat"});
  EXPECT_EQ(Find("    ", "cat dog"), 0);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(FindTest, ShouldNotFindAWholeWordInsideLinkMarks) {
  SetDocument({"x", "see \x11link\x10 here", "a link"});
  EXPECT_EQ(Find(" X  ", "link"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 3));
}

TEST_F(FindTest, ShouldSearchNothingWithoutText) {
  SetDocument({"x", "y"});
  // Four option characters and no text: the length is not above 4, so no line is looked at.
  EXPECT_EQ(FindNext(state_, "  XX"), 0);
  EXPECT_EQ(FindNext(state_, ""), 0);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(FindTest, ShouldAnnounceTheTermsWhileSearching) {
  SetDocument({"x", "y"});
  // The double blank makes an empty word between the two, which whole word frames into two blanks.
  // Together with the blanks around each OR that gives the four blanks in the expected hint.
  Find(" X X", "cat  dog");
  ASSERT_FALSE(backend_.hints.empty());
  EXPECT_EQ(backend_.hints.front(), host::PadRight("Searching For  CAT  OR    OR  DOG ", 80));
  EXPECT_EQ(backend_.hints.back(), host::Space(80));
}

TEST_F(FindTest, ShouldIgnoreWordsBeyondTheTwentyFourth) {
  std::string words;
  // These 24 words use up the limit, so "target" as the 25th is never looked for.
  for (int i = 1; i <= 24; ++i) words += "w" + std::to_string(i) + " ";
  words += "target";
  SetDocument({"x", "the target"});
  EXPECT_EQ(Find("   X", words), 0);
  EXPECT_EQ(Find("   X", "a target"), 1);
}

TEST_F(FindTest, ShouldMoveTheWindowToAMatchFarDown) {
  std::vector<std::string> lines(1024, "filler");
  lines[1023] = "needle";
  SetDocument(lines);
  EXPECT_EQ(Find("    ", "needle"), 1);
  EXPECT_EQ(Cursor(), std::make_pair(1024, 1));
  // topLine may lie anywhere from 1024 - textRows to 1024, which leaves the exact scroll position
  // open.
  EXPECT_LE(state_.view.topLine, 1024);
  EXPECT_GE(state_.view.topLine + state_.view.textRows, 1024);
}

TEST_F(FindTest, ShouldDrawTheFindDialogAndSearchAfterOk) {
  SetDocument({"first", "a link here"});
  std::vector<host::ScreenModel> screens;
  // Keeps a copy of the screen for the keys taken; the first copy shows the dialog before anything
  // typed has changed it.
  backend_.OnKeyTaken([&](const host::DosKey&) { screens.push_back(state_.ui.screen); });
  backend_.Keys("link").Code(key::kEnter);
  const std::string result = FindDialog(state_, "  XX");
  // The third character comes back as 'X' although the dialog shows no box for it.
  EXPECT_EQ(result, "  XXlink");
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
  ASSERT_FALSE(screens.empty());
  const std::string box = host::RepeatChar(54, '\xC4');
  const host::ScreenModel& shown = screens.front();
  // The outer box over columns 11 ... 66 with its shadow, the inner box.
  EXPECT_EQ(shown.Text(5, 11, 1) + shown.Text(5, 66, 1), "\xDA\xBF");
  // The corners follow from the box sizes: 11 + 56 - 1 = 66 and 5 + 12 - 1 = 16 for the outer box,
  // 13 + 52 - 1 = 64 and 6 + 3 - 1 = 8 for the inner one.
  EXPECT_NE(shown.Text(5, 11, 56).find(" FIND "), std::string::npos);
  EXPECT_EQ(shown.Text(16, 11, 1) + shown.Text(16, 66, 1), "\xC0\xD9");
  EXPECT_EQ(shown.Text(6, 13, 1) + shown.Text(6, 64, 1), "\xDA\xBF");
  EXPECT_NE(shown.Text(6, 13, 52).find(" Look for "), std::string::npos);
  EXPECT_EQ(shown.Text(8, 13, 1) + shown.Text(8, 64, 1), "\xC0\xD9");
  // Labels, separator and buttons.
  EXPECT_EQ(shown.Text(10, 13, 25), "[ ] Match upper/lowercase");
  EXPECT_EQ(shown.Text(11, 13, 14), "[ ] Whole word");
  EXPECT_EQ(shown.Text(12, 13, 14), "[X] Quick find");
  EXPECT_EQ(shown.Text(14, 11, 56), "\xC3" + box + "\xB4");
  EXPECT_EQ(shown.Text(15, 14, 50), "\xAE   OK   \xAF          < CANCEL >          <  HELP  >");
}

// A second Find: the old text shown selected, replaced by what is typed;
// the match shown reversed with the cursor on its start.
TEST_F(FindTest, ShouldReplaceTheOldTextAndShowTheMatch) {
  // The first search ends on "link" at column 3; the second goes on from there to "note" at 19 in
  // the same line.
  SetDocument({"first", "a link here and a note"});
  RepaintText(state_);
  backend_.Code(key::kEnter);
  FindDialog(state_, "    link");
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
  backend_.Keys("note").Code(key::kEnter);
  EXPECT_EQ(FindDialog(state_, "    link"), "    note");
  EXPECT_EQ(Cursor(), std::make_pair(2, 19));
  const int row = state_.view.textTop + 1, col = state_.view.textLeft + 18;
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(state_.ui.screen.At(row, col + k).attribute, host::MakeAttribute(kBarFore, kBarBack)) << k;
  // The cells just after and just before the four letters must keep the plain text colours.
  EXPECT_EQ(state_.ui.screen.At(row, col + 4).attribute, host::MakeAttribute(kTextFore, kTextBack));
  EXPECT_EQ(state_.ui.screen.At(row, col - 1).attribute, host::MakeAttribute(kTextFore, kTextBack));
  // The next key ends it.
  EndMatch(state_);
  EXPECT_EQ(state_.ui.screen.At(row, col).attribute, host::MakeAttribute(kTextFore, kTextBack));
}

TEST_F(FindTest, ShouldTurnEveryOptionOffAfterCancel) {
  SetDocument({"first", "a link here"});
  // The old text is selected in the field: typing replaces it.
  backend_.Keys("link").Code(key::kEsc);
  EXPECT_EQ(FindDialog(state_, "XXXXold"), "    link");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(FindTest, ShouldReportNoMatchAfterOk) {
  SetDocument({"first", "second"});
  std::string message;
  // Each key overwrites message, so what remains is the screen at the last one, the Enter that
  // closes the message box. The text is 16 wide and centred in 80 columns: (80 - 16) / 2 = 32
  // cells before it, so it begins at 33.
  backend_.OnKeyTaken([&](const host::DosKey&) { message = state_.ui.screen.Text(11, 33, 16); });
  backend_.Keys("nowhere").Code(key::kEnter).Code(key::kEnter);
  EXPECT_EQ(FindDialog(state_, "X   "), "X   nowhere");
  EXPECT_EQ(message, " No match found ");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

}  // namespace
}  // namespace zdt
