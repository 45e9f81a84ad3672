// The phase box and progress bar on a terminal, and plain lines elsewhere.
#include "builder/progress.h"

#include "builder/builder_test_support.h"

namespace builder::testing {
namespace {

// Rows and columns count from 1 but the indexes from 0, so the box's left edge, column 10, is
// index 9.
std::string Row(const RecordingConsole& con, int row) { return con.screen[static_cast<size_t>(row - 1)]; }

TEST(ProgressDisplay, BoxTitleAndBarOnATerminal) {
  RecordingConsole con(true);
  BuilderState state(con);
  ShowPhase(state, "Generating table of contents");
  std::string cd = host::RepeatChar(58, '\xCD');
  // The 28-character title starts at column 40 - 14 = 26 and the rule at column 11, which leaves
  // 15 rule cells on either side.
  EXPECT_EQ(Row(con, 12).substr(9, 60), "\xC9" + cd.substr(0, 15) + "Generating table of contents" + cd.substr(0, 15) + "\xBB");
  EXPECT_EQ(Row(con, 13).substr(9, 60), "\xBA" + host::Space(58) + "\xBA");
  EXPECT_EQ(Row(con, 14).substr(9, 60), "\xBA" + host::RepeatChar(58, '\xB1') + "\xBA");
  EXPECT_EQ(Row(con, 15).substr(9, 60), "\xBA" "0%" + host::Space(24) + "50%" + host::Space(25) + "100%\xBA");
  EXPECT_EQ(Row(con, 16).substr(9, 60), "\xC8" + cd + "\xBC");
  EXPECT_EQ(Row(con, 12).substr(0, 9), host::Space(9));

  ShowProgress(state, 1, 3);  // 19.33 cells
  // Cells are cut down, not rounded: 2 * 58 / 3 gives 38, and only the 19 beyond the first call's
  // 19 are drawn.
  ShowProgress(state, 2, 3);  // 38.67
  EXPECT_EQ(Row(con, 14).substr(10, 58), host::RepeatChar(38, '\xDB') + host::RepeatChar(20, '\xB1'));
  ShowProgress(state, 3, 3);
  EXPECT_EQ(Row(con, 14).substr(10, 58), host::RepeatChar(58, '\xDB'));
  ShowProgress(state, 5, 0);  // no total: nothing
  // A new phase sets the cell count back to 0; left at 58, it would keep any later bar from being
  // drawn.
  ShowPhase(state, "next");
  EXPECT_EQ(Row(con, 14).substr(10, 58), host::RepeatChar(58, '\xB1'));
  EXPECT_EQ(Row(con, 12).substr(37, 4), "next");  // column 40 - 2
}

TEST(ProgressDisplay, LongTitlesAreCutTo57) {
  RecordingConsole con(true);
  BuilderState state(con);
  std::string title = "#INCLUDE " + std::string(70, 'N');
  ShowPhase(state, title);
  // 57 characters from column 40 - 28 = 12.
  EXPECT_EQ(Row(con, 12).substr(11, 57), title.substr(0, 57));
  // The cut title ends at column 68, so the corner at column 69 survives.
  EXPECT_EQ(Row(con, 12).substr(68, 1), "\xBB");
}

TEST(ProgressDisplay, PlainLinesShowEachTitleOnceAndNoBar) {
  RecordingConsole con(false);
  BuilderState state(con);
  ShowPhase(state, "Processing #INCLUDE files");
  // Off a terminal ShowPhase returns before setting boxShown, so no bar is drawn.
  ShowProgress(state, 1, 2);
  ShowPhase(state, "#INCLUDE A.PCX");
  // The title is already in titlesPrinted, so it adds no second line.
  ShowPhase(state, "Processing #INCLUDE files");
  // The screen form of a warning is for the screen; its line is a message.
  ShowWarning(state, 23, 4, "^   Warning");
  NoteWarning(state, "Warning: A.PCX");
  EXPECT_EQ(con.text, "Processing #INCLUDE files\n#INCLUDE A.PCX\nWarning: A.PCX\n");
  EXPECT_EQ(con.messages, "Warning: A.PCX\n");
}

}  // namespace
}  // namespace builder::testing
