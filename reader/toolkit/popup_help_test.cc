/*
 * Tests the topic reader directly and the help window through a headless display. The reader tests
 * write a small help file and compare the lines returned for a topic. The window tests queue keys
 * or clicks first, because ShowPopupHelp returns only after the window closes, and then inspect
 * the characters left on the screen. What is visible only while the window is open, such as the
 * scroll hint, is captured by a callback when a key is taken.
 */
#include "reader/toolkit/popup_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/basic_text.h"
#include "reader/toolkit/ui_test_support.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using testing::HeadlessUi;

class PopupHelpTest : public ::testing::Test {
 protected:
  // Lines joined with CR LF; "@n" stands for the topic line of n.
  void WriteFile(const std::vector<std::string>& lines) {
    std::vector<std::string> file;
    file.reserve(lines.size());
    // Only the "@" is replaced, so "@ 2" becomes ESC, H and " 2" with its blank kept. The hex
    // escape ends before H, which is not a hex digit.
    for (const std::string& line : lines)
      file.push_back(!line.empty() && line[0] == '@' ? "\x1bH" + line.substr(1) : line);
    dir_.WriteLines("ZDTPOP.HLP", file);
  }
  // Trims the padding to 40 characters, so expected texts can be written without trailing blanks.
  std::vector<std::string> Topic(int topic) {
    std::vector<std::string> lines = ReadPopupTopic(file_, topic);
    for (std::string& line : lines) line = host::RTrim(line);
    return lines;
  }

  test_support::TempDirectory dir_{test_support::TempDirectory::kStay};
  // Initialised from dir_, so it must stay declared after it.
  const std::string file_ = dir_.Path("ZDTPOP.HLP");
};

TEST_F(PopupHelpTest, ShouldTakeTheFirstOccurrenceOfATopicAndContinueARepeatedTopicLine) {
  // Topic 1 runs through its repeated line up to "@ 2"; the later "@1" is not reached, so "one
  // again" must not appear.
  WriteFile({"before any topic", "@1", "one a", "one b", "@1", "one c", "@ 2", "two", "@1",
             "one again", "@3", "three a", "three b"});
  EXPECT_EQ(Topic(1), (std::vector<std::string>{"one a", "one b", "one c"}));
  EXPECT_EQ(Topic(2), (std::vector<std::string>{"two"}));
  // After the last topic line, to the end of the file.
  EXPECT_EQ(Topic(3), (std::vector<std::string>{"three a", "three b"}));
}

TEST_F(PopupHelpTest, ShouldReadTheTopicNumberAsANumberAndCutLinesTo40) {
  // 512 and 5120 share their leading digits, so this also shows that whole numbers are compared.
  // The word after 512 does not disturb the match.
  WriteFile({"@ 512 Save", std::string(50, 'w'), "@5120", "other"});
  std::vector<std::string> lines = ReadPopupTopic(file_, 512);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(40, 'w'));
  EXPECT_EQ(ReadPopupTopic(file_, 5120)[0], host::PadRight("other", 40));
}

TEST_F(PopupHelpTest, ShouldUseAtMost35Lines) {
  std::vector<std::string> lines = {"@7"};
  // Five lines more than the limit, numbered so that the last one kept can be recognised.
  for (int i = 1; i <= 40; ++i) lines.push_back("line " + std::to_string(i));
  WriteFile(lines);
  std::vector<std::string> topic = Topic(7);
  ASSERT_EQ(topic.size(), 35u);
  EXPECT_EQ(topic.back(), "line 35");
}

TEST_F(PopupHelpTest, ShouldFallBackWhenTheFileOrTheTopicIsMissing) {
  const std::vector<std::string> fallback = {"    Pop up help is not available",
                                             "",
                                             "The pop up help file (ZDTPOP.HLP) must",
                                             "in the same directory as the program",
                                             "file (ZDT.EXE).",
                                             ""};
  EXPECT_EQ(Topic(1), fallback);  // no file
  // Topic 1 is found but ends at once at "@2", so it yields no lines and is treated like a missing
  // topic.
  WriteFile({"@1", "@2", "text"});
  EXPECT_EQ(Topic(1), fallback);  // empty topic
  EXPECT_EQ(Topic(9), fallback);  // missing topic
}

TEST_F(PopupHelpTest, ShouldShowAShortTopicWithoutScrollMarks) {
  WriteFile({"@4", "first", "second", "third"});
  HeadlessUi t;
  t.ui.popupHelpFile = file_;
  std::vector<std::string> hints;
  // Records the hint row as each key is taken. The single entry expected below means that one key
  // was read and that "Please wait" had already been replaced.
  t.display.OnKeyTaken(
      [&](const host::DosKey&) { hints.push_back(host::RTrim(t.Text(25, 1, 80))); });
  t.display.Code(key::kEsc);
  ShowPopupHelp(t.ui, 4);
  // Rows 4 to 10; the OK button on row 9; no marks; the hint line empty.
  EXPECT_EQ(t.Text(4, 19, 42), "\xDA" + host::RepeatChar(16, '\xC4') + " HELP " +
                                   host::RepeatChar(18, '\xC4') + "\xBF");
  // Three lines fill rows 5 to 7, which puts the separator on row 8, the button on row 9 and the
  // bottom border on row 10.
  EXPECT_EQ(t.Text(5, 20, 40), host::PadRight("first", 40));
  EXPECT_EQ(t.Text(7, 20, 40), host::PadRight("third", 40));
  EXPECT_EQ(t.Text(8, 19, 42), "\xC3" + host::RepeatChar(40, '\xC4') + "\xB4");
  EXPECT_EQ(t.Text(9, 35, 10), "\xAE   OK   \xAF");
  EXPECT_EQ(t.Byte(10, 19), '\xC0');
  EXPECT_EQ(t.Back(11, 21), 0);  // shadow
  EXPECT_EQ(t.Fore(11, 21), 0);
  EXPECT_EQ(hints, (std::vector<std::string>{""}));
  EXPECT_EQ(host::RTrim(t.Text(25, 1, 80)), "");
}

TEST_F(PopupHelpTest, ShouldScrollALongTopicByKeysAndByTheMarks) {
  // Twenty lines in 15 rows leave five scroll steps, so the highest first line is 6.
  std::vector<std::string> lines = {"@20"};
  for (int i = 1; i <= 20; ++i) lines.push_back("line " + std::to_string(i));
  WriteFile(lines);
  struct Case {
    const char* name;
    std::vector<int> keys;  // before the closing Esc
    bool clickDown;
    int firstShown;
  };
  const std::vector<Case> cases = {
      {"five Downs", {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown}, false, 6},
      {"a sixth Down does nothing",
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown},
       false,
       6},
      {"Up at the top does nothing", {key::kUp}, false, 1},
      {"Down then Up", {key::kDown, key::kDown, key::kUp}, false, 2},
      {"the down mark stops one line earlier", {}, true, 5},
      {"a wheel step scrolls three lines", {key::kWheelDown}, false, 4},
      {"and stops at the end", {key::kWheelDown, key::kWheelDown}, false, 6},
      {"up again", {key::kWheelDown, key::kDown, key::kWheelUp}, false, 2},
      {"up at the top does nothing", {key::kWheelUp}, false, 1},
  };
  for (const Case& c : cases) {
    // A new display for each case, so neither queued keys nor screen contents carry over.
    HeadlessUi t;
    t.ui.popupHelpFile = file_;
    std::string hintWhileOpen;
    // Each key overwrites the string, so after the run it holds the hint that was showing when the
    // closing Esc was taken.
    t.display.OnKeyTaken(
        [&](const host::DosKey&) { hintWhileOpen = host::RTrim(t.Text(25, 1, 80)); });
    for (int k : c.keys) t.display.Code(k);
    if (c.clickDown)
      for (int i = 0; i < 6; ++i) t.display.Click(20, 59);
    t.display.Code(key::kEsc);
    ShowPopupHelp(t.ui, 20);
    EXPECT_EQ(host::RTrim(t.Text(5, 20, 40)), "line " + std::to_string(c.firstShown)) << c.name;
    // The last of the 15 text rows is row 19, 14 lines after the first.
    EXPECT_EQ(host::RTrim(t.Text(19, 20, 40)), "line " + std::to_string(c.firstShown + 14))
        << c.name;
    EXPECT_EQ(t.Byte(4, 59), '\x18') << c.name;
    EXPECT_EQ(t.Byte(20, 59), '\x19') << c.name;
    EXPECT_EQ(t.Text(21, 35, 10), "\xAE   OK   \xAF") << c.name;
    EXPECT_EQ(hintWhileOpen, "Hint: Use the arrow keys to scroll the help window") << c.name;
    EXPECT_EQ(host::RTrim(t.Text(25, 1, 80)), "") << c.name;  // cleared at the end
  }
}

TEST_F(PopupHelpTest, ShouldCloseOnAClickOnOkAndReadTheFileAfreshEachTime) {
  WriteFile({"@1", "old text"});
  HeadlessUi t;
  t.ui.popupHelpFile = file_;
  // With v = 1 the button is on row v + 6 = 7, and column 40 lies within its columns 35 to 44.
  t.display.Click(7, 40);  // one line: the OK button on row 7
  ShowPopupHelp(t.ui, 1);
  // The click was the only input queued, so it alone must have closed the window.
  EXPECT_TRUE(t.display.ScriptDone());
  EXPECT_EQ(host::RTrim(t.Text(5, 20, 40)), "old text");
  // The same display and path are used again, so the new text can appear only if the file is read
  // on every call.
  WriteFile({"@1", "new text"});
  t.display.Code(key::kEnter);
  ShowPopupHelp(t.ui, 1);
  EXPECT_EQ(host::RTrim(t.Text(5, 20, 40)), "new text");
}

}  // namespace
}  // namespace zdt
