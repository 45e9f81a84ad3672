/*
 * Checks the notepad's edits on a real Document and View with no screen. SetText fills the
 * document and registers its links, CursorTo places the cursor, and Line and At read back text and
 * link positions after an edit. The links matter as much as the words, since an edit that moves
 * text must carry their line and column along.
 */
#include "reader/core/notepad_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/basic_text.h"

namespace zdt {
namespace {

// SetText registers a link wherever kS stands. Each marker takes up one column of the line, so
// both count towards widths and cursor columns.
const std::string kS = "\x11", kE = "\x10";

// The notepad's document and view, no screen.
class NotepadEditing : public ::testing::Test {
 protected:
  void SetText(const std::vector<std::string>& lines) {
    document_.Clear();
    for (const std::string& line : lines) document_.AppendLine(line);
    // Runs once all the lines are in, from the top down and left to right, so At(1) is the topmost
    // link. The inner loop indexes all kLineWidth columns and so relies on Line giving padded
    // lines.
    for (int n = 1; n <= document_.LineCount(); ++n)
      for (size_t c = 0; c < kLineWidth; ++c)
        if (document_.Line(n)[c] == kS[0])
          document_.AddLink(Link{"L" + std::to_string(n), n, static_cast<int>(c) + 1, 0});
  }
  void CursorTo(int line, int column) {
    view_.cursorLine = line;
    view_.cursorCol = column;
  }
  std::string Line(int n) const { return host::RTrim(document_.Line(n)); }
  std::string At(int k) const {
    return std::to_string(document_.LinkAt(k).line) + ":" +
           std::to_string(document_.LinkAt(k).column);
  }

  Document document_;
  View view_;
};

TEST_F(NotepadEditing, ALineBreaksBeforeALinkButNeverInsideOne) {
  SetText({"see " + kS + "there" + kE + " now", kS + "after" + kE});
  CursorTo(1, 7);
  EXPECT_EQ(SplitAtCursor(document_, view_), NotepadEdit::kInsideLink);
  EXPECT_EQ(document_.LineCount(), 2);
  // Column 5 is the link's own first column: a break there moves the link down whole, so it is
  // allowed, while column 7 lies inside its text.
  CursorTo(1, 5);
  EXPECT_EQ(SplitAtCursor(document_, view_), NotepadEdit::kDone);
  EXPECT_EQ(Line(1), "see");
  EXPECT_EQ(Line(2), kS + "there" + kE + " now");
  EXPECT_EQ(At(1), "2:1");
  EXPECT_EQ(At(2), "3:1");
  document_.SetLineLimit(3);
  EXPECT_EQ(SplitAtCursor(document_, view_), NotepadEdit::kFull);
  EXPECT_EQ(document_.LineCount(), 3);
}

TEST_F(NotepadEditing, TheRewrapCarriesWordsAndLinksDownAndTheCursorWithThem) {
  // A link past the last visible column (78) goes down whole.
  const std::string first = host::RepeatChar(69, 'a') + " " + kS + "lnk" + kE + "ccc";
  SetText({first, "rest of it", "", kS + "next" + kE + " paragraph " + host::RepeatChar(70, 'z')});
  CursorTo(1, 75);
  Rewrap(document_, view_);
  EXPECT_EQ(Line(1), host::RepeatChar(69, 'a'));
  EXPECT_EQ(Line(2), kS + "lnk" + kE + "ccc rest of it");
  EXPECT_EQ(At(1), "2:1");
  EXPECT_EQ(At(2), "4:1");  // the next paragraph is not touched
  EXPECT_EQ(view_.cursorLine, 2);
  // Rewrap adds 78 - 70 to column 75, giving 83, which is past 78 and so becomes column 5 of the
  // next line.
  EXPECT_EQ(view_.cursorCol, 75 - 70);
  EXPECT_TRUE(document_.Consistent());
}

TEST_F(NotepadEditing, PastedLinesGoBeforeTheCursorLineOrNotAtAll) {
  SetText({"top", "cursor here", kS + "bottom" + kE});
  CursorTo(2, 4);
  EXPECT_EQ(PasteLines(document_, view_, {"one", "two", "three"}), NotepadEdit::kDone);
  const char* expected[] = {"top", "one", "two", "three", "cursor here"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Line(i), expected[i - 1]) << i;
  EXPECT_EQ(At(1), "6:1");
  EXPECT_EQ(view_.cursorLine, 2);
  EXPECT_EQ(view_.cursorCol, 4);
  // One line goes into the cursor line.
  CursorTo(1, 2);
  EXPECT_EQ(PasteLines(document_, view_, {"XY"}), NotepadEdit::kDone);
  EXPECT_EQ(Line(1), "tXYop");
  // A document that cannot take them all takes none.
  document_.SetLineLimit(8);
  // Six lines and three more would make nine. One more line would still fit, so it is the check on
  // the whole count that refuses the paste.
  EXPECT_EQ(PasteLines(document_, view_, {"a", "b", "c"}), NotepadEdit::kFull);
  EXPECT_EQ(document_.LineCount(), 6);
  EXPECT_FALSE(AppendLines(document_, {"a", "b", "c"}));
  EXPECT_TRUE(AppendLines(document_, {"a", "b"}));
  EXPECT_EQ(Line(8), "b");
}

}  // namespace
}  // namespace zdt
