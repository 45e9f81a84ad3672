/*
 * Drives the dialog engine on a headless screen: a test queues keys and clicks in t.display, runs
 * one control or a whole dialog, then checks the returned value, the control table, ui.dialogState
 * and the screen cells. The script has to be queued before the call and end with input that leaves
 * the control or dialog, because the call loops until then. Two fill functions draw the sample
 * dialogs and set their tables; Focus turns the cursor position back into the name of a control.
 * Scenarios mostly start from a fresh HeadlessUi, so the cursor, state and table of one do not
 * leak into the next.
 */
#include "reader/toolkit/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/basic_text.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/ui_test_support.h"

namespace zdt {
namespace {

using testing::CountingTextWindow;
using testing::HeadlessUi;

// A field, three check boxes and OK / CANCEL / HELP, as the search dialog
// draws them.
void FillSearchDialog(UiContext& ui) {
  DrawBox(ui, 6, 10, 60, 12, "Find", 1);
  WriteAt(ui, 10, 12, "[ ] Match case", kBarFore, kBoxBack);
  WriteAt(ui, 11, 12, "[ ] Whole word", kBarFore, kBoxBack);
  WriteAt(ui, 12, 12, "[ ] Quick", kBarFore, kBoxBack);
  WriteAt(ui, 16, 16, kThreeButtonRow, kBarFore, kBoxBack);
  // The values are kind, row, column, width, count and starting text. The rows and columns must
  // agree with the labels drawn above and with the ranges Focus tests.
  ui.dialog[1] = {'B', 8, 20, 30, 1, "word"};
  ui.dialog[2] = {'X', 10, 13, 14, 0, " "};
  ui.dialog[3] = {'X', 11, 13, 14, 0, " "};
  ui.dialog[4] = {'X', 12, 13, 14, 0, " "};
  // The button row has to be the last entry, since RunDialog takes table[n] as the buttons when it
  // works out the result of Enter, Esc and F1.
  ui.dialog[5] = {'O', 16, 16, 10, 3, "1"};
}

// A field, a radio group of three and OK / CANCEL / HELP.
void FillRadioDialog(UiContext& ui) {
  DrawBox(ui, 6, 10, 60, 12, "Print", 1);
  WriteAt(ui, 10, 12, "( ) Module", kBarFore, kBoxBack);
  WriteAt(ui, 11, 12, "( ) Selection", kBarFore, kBoxBack);
  WriteAt(ui, 12, 12, "( ) Book", kBarFore, kBoxBack);
  WriteAt(ui, 16, 16, kThreeButtonRow, kBarFore, kBoxBack);
  ui.dialog[1] = {'B', 8, 20, 30, 1, ""};
  // A radio group's column is that of the "(", here 12, and its mark goes one cell to the right,
  // in column 13. A check box stores the column of the mark itself.
  ui.dialog[2] = {'R', 10, 12, 13, 3, "1"};
  ui.dialog[3] = {'O', 16, 16, 10, 3, "1"};
}

// Where the cursor stands when a key is taken: which control has the focus.
std::string Focus(const HeadlessUi& t) {
  const host::CursorState& c = t.ui.screen.Cursor();
  if (c.row == 8) return "field";
  if (c.row >= 10 && c.row <= 12) return "row" + std::to_string(c.row - 9);
  // EditButtons puts the cursor at the button's first column + width / 2 - 1, so the buttons
  // starting at 16, 36 and 56 give columns 20, 40 and 60, and the division yields 1, 2 and 3.
  if (c.row == 16) return "button" + std::to_string((c.column - 16) / 20 + 1);
  return "?";
}

TEST(RunDialog, ShouldMoveTheFocusForwardsOntoTheFirstButtonAndBackwardsOntoTheLast) {
  HeadlessUi t;
  FillSearchDialog(t.ui);
  std::vector<std::string> seen;
  // The hook runs while the cursor still stands where the key was read, so the list tells which
  // control received each key, not where the key sent the focus.
  t.display.OnKeyTaken([&](const host::DosKey&) { seen.push_back(Focus(t)); });
  // Seven Tabs pass the field, three check boxes and three buttons; the seventh, read on button 3,
  // wraps to the field. Shift-Tab from there enters the row backwards and so lands on button 3,
  // although a forward entry starts on button 1.
  for (int i = 0; i < 7; ++i) t.display.Code(key::kTab);
  t.display.Code(key::kShiftTab).Code(key::kShiftTab).Code(key::kEsc);
  EXPECT_EQ(RunDialog(t.ui, 5), 2);  // Esc: CANCEL
  EXPECT_EQ(seen, (std::vector<std::string>{"field", "row1", "row2", "row3", "button1", "button2",
                                            "button3", "field", "button3", "button2"}));
  EXPECT_EQ(t.ui.dialog[5].value, "2");
  // The focused button is drawn with 0xAE and 0xAF.
  EXPECT_EQ(t.Byte(16, 36), '\xAE');
  // Button 2 starts at 16 + (2 - 1) * 2 * 10 = 36 and is 10 wide, so its closing mark is in column
  // 45.
  EXPECT_EQ(t.Byte(16, 45), '\xAF');
  EXPECT_EQ(t.Byte(16, 16), '<');
}

TEST(RunDialog, ShouldFinishWithTheFocusedButtonOnEnter) {
  {
    // Enter in a check box marks it; the button row is untouched: OK.
    HeadlessUi t;
    FillSearchDialog(t.ui);
    t.display.Code(key::kTab).Code(key::kEnter);
    EXPECT_EQ(RunDialog(t.ui, 5), 1);
    EXPECT_EQ(t.ui.dialog[2].value, "X");
    EXPECT_EQ(t.Byte(10, 13), 'X');
  }
  {
    // Round the dialog and back to the field: the button row was left on
    // HELP, and Enter gives the button that is shown focused.
    HeadlessUi t;
    FillSearchDialog(t.ui);
    for (int i = 0; i < 7; ++i) t.display.Code(key::kTab);
    t.display.Code(key::kEnter);
    EXPECT_EQ(RunDialog(t.ui, 5), 3);
  }
  {
    HeadlessUi t;
    FillSearchDialog(t.ui);
    // Shift-Tab from the first control wraps to the row's last button, and Left moves from 3 to 2.
    t.display.Code(key::kShiftTab).Code(key::kLeft).Code(key::kEnter);
    EXPECT_EQ(RunDialog(t.ui, 5), 2);
  }
}

TEST(RunDialog, ShouldGiveHelpOnF1ExceptInACheckBox) {
  struct Case {
    const char* name;
    void (*fill)(UiContext&);
    std::vector<int> keys;
    int result;
  };
  const std::vector<Case> cases = {
      {"field", FillSearchDialog, {key::kF1}, 3},
      {"check box ignores it", FillSearchDialog, {key::kTab, key::kF1, key::kEsc}, 2},
      {"button row", FillSearchDialog, {key::kShiftTab, key::kF1}, 3},
      {"radio group", FillRadioDialog, {key::kTab, key::kF1}, 3},
  };
  for (const Case& c : cases) {
    HeadlessUi t;
    c.fill(t.ui);
    for (int k : c.keys) t.display.Code(k);
    // The count must match the fill function, or RunDialog would take some other entry for the
    // button row.
    int n = c.fill == FillSearchDialog ? 5 : 3;
    EXPECT_EQ(RunDialog(t.ui, n), c.result) << c.name;
    // An empty script shows that no key was left over, so in the check box case F1 was read and
    // passed over before Esc ended the dialog.
    EXPECT_TRUE(t.display.ScriptDone()) << c.name;
  }
}

TEST(RunDialog, ShouldActOnClicks) {
  {
    // "< CANCEL >" at columns 36-45: at once.
    HeadlessUi t;
    FillSearchDialog(t.ui);
    t.display.Click(16, 40);
    EXPECT_EQ(RunDialog(t.ui, 5), 2);
  }
  {
    // The third option row chooses option 3; the dialog stays open.
    HeadlessUi t;
    FillRadioDialog(t.ui);
    std::vector<std::string> seen = {};
    t.display.OnKeyTaken([&](const host::DosKey&) { seen.push_back(Focus(t)); });
    t.display.Click(12, 16).Code(key::kEnter);
    EXPECT_EQ(RunDialog(t.ui, 3), 1);
    EXPECT_EQ(t.ui.dialog[2].value, "3");
    // The click does not reach the hook; the one entry is Enter, read after the click had moved
    // both the choice and the focus to the group's third row.
    EXPECT_EQ(seen, (std::vector<std::string>{"row3"}));  // Enter was read in the group
    EXPECT_EQ(t.Byte(12, 13), '\x04');
    EXPECT_EQ(t.Byte(10, 13), ' ');
  }
  {
    // A check box toggles on a click on its label; a field takes the cursor
    // at the clicked cell.
    HeadlessUi t;
    FillSearchDialog(t.ui);
    // The first click toggles the second check box from its label and gives it the focus. The
    // second puts the cursor at column 22, offset 2 in the field; a field entered that way is not
    // selected, so Z is inserted after "wo" instead of replacing "word".
    t.display.Click(11, 20).Click(8, 22).Keys("Z").Code(key::kEnter);
    EXPECT_EQ(RunDialog(t.ui, 5), 1);
    EXPECT_EQ(t.ui.dialog[3].value, "X");
    EXPECT_EQ(host::RTrim(t.ui.dialog[1].value), "woZrd");
  }
}

TEST(RunDialog, ShouldTreatValuesOfTheWrongFormAsTheirDefaults) {
  HeadlessUi t;
  FillRadioDialog(t.ui);
  // 9 is above the group's count of 3, so the choice falls back to 1 and Down makes it 2. The "x"
  // holds no digit, so Enter gives button 1.
  t.ui.dialog[2].value = "9";
  t.ui.dialog[3].value = "x";
  t.display.Code(key::kTab).Code(key::kDown).Code(key::kEnter);
  EXPECT_EQ(RunDialog(t.ui, 3), 1);
  EXPECT_EQ(t.ui.dialog[2].value, "2");
}

TEST(RunDialog, ShouldKeepAnOwedRepaintUntilTheBoxIsGone) {
  // A link hop typed just before the dialog's key leaves a repaint owed; it
  // must not paint the text window over the dialog or its help window.
  HeadlessUi t;
  CountingTextWindow window;
  int& repaints = window.idle;
  t.ui.textWindow = &window;
  t.ui.redrawPending = 1;
  t.ui.popupHelpFile = "/nonexistent/ZDTPOP.HLP";
  FillRadioDialog(t.ui);
  // Each pause gives the key loop an idle moment in which the owed repaint could run. Down leaves
  // the one-row field for the radio group, where Enter ends the dialog.
  t.display.Pause(1).Code(key::kDown).Pause(1).Code(key::kEnter);
  EXPECT_EQ(RunDialog(t.ui, 3), 1);
  t.display.Pause(1).Code(key::kEsc);
  ShowPopupHelp(t.ui, 1);
  EXPECT_EQ(repaints, 0);
  // The repaint is held back, not dropped: the flag must outlive both boxes so that the main loop
  // can still act on it.
  EXPECT_EQ(t.ui.redrawPending, 1);
  EXPECT_EQ(t.ui.boxesShown, 0);
  // Back in the main loop, the first pause repaints.
  t.display.Pause(1).Keys("x");
  EXPECT_EQ(ReadKey(t.ui, 0, 0), 'x');
  EXPECT_EQ(repaints, 1);
}

TEST(EditRadioGroup, ShouldWrapUpAndDown) {
  HeadlessUi t;
  t.display.Code(key::kUp).Code(key::kEnter);
  EXPECT_EQ(EditRadioGroup(t.ui, 10, 12, 3, 1), 3);
  EXPECT_EQ(t.ui.dialogState, dialog_state::kFinish);
  // The controls leave their loop after any key once dialogState is not kStay. Without this reset
  // the next call would end after Down and never read Right.
  t.ui.dialogState = dialog_state::kStay;
  t.display.Code(key::kDown).Code(key::kRight);
  EXPECT_EQ(EditRadioGroup(t.ui, 10, 12, 3, 3), 1);
  EXPECT_EQ(t.ui.dialogState, dialog_state::kNext);
}

TEST(EditButtons, ShouldWrapWithArrowsAndLeaveWithTabAtTheEnds) {
  HeadlessUi t;
  t.display.Code(key::kLeft).Code(key::kEnter);
  EXPECT_EQ(EditButtons(t.ui, 16, 16, 10, 3, 1), 3);
  t.ui.dialogState = dialog_state::kStay;
  // Starting on button 2, the first Tab moves to 3 and the second leaves the row; unlike the
  // arrows, Tab does not wrap inside it.
  t.display.Code(key::kTab).Code(key::kTab);
  EXPECT_EQ(EditButtons(t.ui, 16, 16, 10, 3, 2), 3);
  EXPECT_EQ(t.ui.dialogState, dialog_state::kNext);
  t.ui.dialogState = dialog_state::kStay;
  t.display.Code(key::kShiftTab);
  EXPECT_EQ(EditButtons(t.ui, 16, 16, 10, 3, 1), 1);
  EXPECT_EQ(t.ui.dialogState, dialog_state::kPrevious);
}

struct FieldCase {
  const char* name;
  std::string text;
  std::vector<int> keys;  // ending with a key that leaves the field
  // The whole field, blank padded to its five cells, as EditField returns it without trimming.
  std::string result;
};

TEST(EditField, ShouldEditItsRowByTheKeyRules) {
  // In the keys, 13 is Enter and 8 is Backspace. The first key always ends the selection, so a
  // leading Home, Left, Right or Ins is there to keep the text. With "abcde", Home and X give
  // "Xabcd", then Y gives "XYabc": each insertion pushes the last cell out.
  const std::vector<FieldCase> cases = {
      {"the text is selected: typing replaces it", "abcde", {'X', 'Y', 13}, "XY   "},
      {"backspace removes the selected text", "abc", {8, 'Z', 13}, "Z    "},
      {"del removes the selected text", "abc", {key::kDel, 13}, "     "},
      {"enter keeps the selected text", "abc", {13}, "abc  "},
      {"insert drops the last character of a full field", "abcde", {key::kHome, 'X', 'Y', 13}, "XYabc"},
      {"overwrite replaces", "abcde", {key::kIns, 'X', 'Y', 13}, "XYcde"},
      {"the cursor stays on the last cell", "", {'1', '2', '3', '4', '5', '6', 13}, "12346"},
      {"backspace removes left of the cursor", "abcde", {key::kRight, key::kRight, 8, 13}, "acde "},
      {"backspace at the first cell removes nothing", "abc", {key::kLeft, 8, 13}, "abc  "},
      {"backspace in overwrite blanks the cell it stood on",
       "abcde",
       {key::kIns, key::kRight, key::kRight, 8, 13},
       "ab de"},
      {"del removes at the cursor", "abcde", {key::kRight, key::kDel, 13}, "acde "},
      {"end goes after the last non-blank", "ab   ", {key::kEnd, 'X', 13}, "abX  "},
      {"home goes to the first cell", "ab", {key::kRight, key::kHome, 'X', 13}, "Xab  "},
      {"left stops at the first cell", "ab", {key::kLeft, 'X', 13}, "Xab  "},
      {"up keeps the focus at the first cell", "ab", {key::kRight, key::kUp}, "ab   "},
      {"code page 437 characters are typed, control codes are not", "",
       {0x82, 1, 0xE1, 0x7F, 0xFF, 31, 13}, "\x82\xE1\x7F\xFF "},
  };
  for (const FieldCase& c : cases) {
    HeadlessUi t;
    for (int k : c.keys) t.display.Code(k);
    EXPECT_EQ(EditField(t.ui, 8, 20, 5, 1, c.text), c.result) << c.name;
    // EditField paints once more before it returns, so the screen must show the same five cells as
    // the result.
    EXPECT_EQ(t.Text(8, 20, 5), c.result) << c.name;
    EXPECT_TRUE(t.display.ScriptDone()) << c.name;
  }
}

TEST(EditField, ShouldLeaveWithTheStateOfItsKey) {
  const std::vector<std::pair<int, int>> cases = {
      {key::kTab, dialog_state::kNext},          {key::kEsc, dialog_state::kCancel},
      {key::kShiftTab, dialog_state::kPrevious}, {key::kF1, dialog_state::kHelp},
      {key::kDown, dialog_state::kNext},         {key::kEnter, dialog_state::kFinish},
  };
  for (auto [k, state] : cases) {
    HeadlessUi t;
    t.display.Code(k);
    EditField(t.ui, 8, 20, 5, 1, "x");
    EXPECT_EQ(t.ui.dialogState, state) << k;
  }
  // Up on the first row: no state, and the next edit starts at the first cell.
  HeadlessUi t;
  // Up puts the cursor on the field's first cell and returns. The second call finds the cursor
  // inside the field, treats it like a click and selects nothing, so Q goes in front of "abc"
  // instead of replacing it.
  t.display.Code(key::kEnd).Code(key::kUp).Keys("Q").Code(key::kEnter);
  EditField(t.ui, 8, 20, 5, 1, "abc");
  EXPECT_EQ(t.ui.dialogState, dialog_state::kStay);
  EXPECT_EQ(EditField(t.ui, 8, 20, 5, 1, "abc"), "Qabc ");
}

TEST(EditField, ShouldShowItsOwnInsertModeInTheCursorShape) {
  HeadlessUi t;
  std::vector<int> shapes;
  t.display.OnKeyTaken(
      [&](const host::DosKey&) { shapes.push_back(t.ui.screen.Cursor().startLine); });
  t.display.Code(key::kIns).Code(key::kIns).Code(key::kEnter);
  EditField(t.ui, 8, 20, 5, 1, "");
  // Each shape is the one shown when the key was taken: insert for the first Ins, overwrite for
  // the second, insert again for Enter.
  EXPECT_EQ(shapes, (std::vector<int>{5, 0, 5}));
}

TEST(MessageBoxHelp, ShouldSizeTheBoxByTheTextWithAMinimumOf26) {
  struct Case {
    std::string text;
    int left, right;
  };
  // The box starts at 39 - w / 2 and is w + 4 wide, where w is 26 for texts under 24 characters
  // and the text length otherwise. Ten characters give 26 to 55, 24 give 27 to 54, and 25 give 27
  // to 55 because the halving rounds down.
  for (const Case& c : {Case{"0123456789", 26, 55}, Case{std::string(24, 'a'), 27, 54},
                        Case{std::string(25, 'b'), 27, 55}}) {
    HeadlessUi t;
    t.display.Code(key::kEnter);
    EXPECT_EQ(MessageBoxHelp(t.ui, c.text, 4), 1);
    EXPECT_EQ(t.Byte(9, c.left), '\xDA') << c.text;
    EXPECT_EQ(t.Byte(9, c.right), '\xBF') << c.text;
    EXPECT_EQ(t.Byte(15, c.left), '\xC0') << c.text;
    EXPECT_EQ(t.Byte(13, c.left), '\xC3') << c.text;
    EXPECT_EQ(t.Byte(13, c.right), '\xB4') << c.text;
    int len = static_cast<int>(c.text.size());
    EXPECT_EQ(t.Text(11, 41 - len / 2, len), c.text);
    EXPECT_EQ(t.Text(14, 28, 24), std::string(kTwoButtonRow));
  }
  // Longer than 76: cut.
  HeadlessUi t;
  t.display.Code(key::kEnter);
  MessageBoxHelp(t.ui, std::string(70, 'x') + "0123456789", 4);
  // At the full 76 characters the box spans columns 1 to 80, with one blank between the text and
  // each side.
  EXPECT_EQ(t.Text(11, 1, 80), "\xB3 " + std::string(70, 'x') + "012345 \xB3");
}

TEST(MessageBoxHelp, ShouldCloseWithOkOnEscAndShowHelpOnHelp) {
  {
    HeadlessUi t;
    CountingTextWindow window;
    int& repaints = window.afterBox;
    t.ui.textWindow = &window;
    t.display.Code(key::kEsc);
    // Esc picks the button before the last, which in a row of two is OK.
    EXPECT_EQ(MessageBoxHelp(t.ui, "Cannot open file", 4), 1);
    EXPECT_EQ(repaints, 1);
    EXPECT_NE(t.Text(4, 35, 8), "\xC4 HELP \xC4");  // no help window
  }
  {
    HeadlessUi t;
    CountingTextWindow window;
    int& repaints = window.afterBox;
    t.ui.textWindow = &window;
    t.ui.popupHelpFile = "/nonexistent/ZDTPOP.HLP";
    std::vector<std::string> hints;
    t.display.OnKeyTaken([&](const host::DosKey&) { hints.push_back(t.Text(4, 35, 8)); });
    t.display.Code(key::kRight).Code(key::kEnter).Code(key::kEsc);
    t.ui.dialog[3] = {'X', 1, 1, 1, 0, "X"};  // the caller's table survives
    EXPECT_EQ(MessageBoxHelp(t.ui, "Cannot open file", 4), 2);
    // One repaint removes the message box before the help window opens, the other removes the help
    // window.
    EXPECT_EQ(repaints, 2);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[2], "\xC4 HELP \xC4");  // Esc was read in the help window
    EXPECT_EQ(t.ui.dialog[3].value, "X");
  }
  {
    // A click on "< HELP >" (columns 44-52).
    HeadlessUi t;
    t.ui.popupHelpFile = "/nonexistent/ZDTPOP.HLP";
    // HELP starts at 28 + 2 * 8 = 44, so column 46 hits it and ends the message box; Enter is left
    // to close the help window.
    t.display.Click(14, 46).Code(key::kEnter);
    EXPECT_EQ(MessageBoxHelp(t.ui, "x", 4), 2);
  }
}

}  // namespace
}  // namespace zdt
