#include "reader/core/list_editing.h"

#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/toolkit/ui_test_support.h"
#include "tests/support/book_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using test_support::Link;
using test_support::ScopedEnv;
using test_support::TempDirectory;

// A document loaded from a module file, edited in place.
class ListEditing : public ::testing::Test {
 protected:
  ListEditing() {
    book_.WriteLines("ZDT.TOC", {"\x1bTThe Book", "contents"});
    FindBookFiles(state_.files, "", "");
  }
  void LoadLines(const std::vector<std::string>& lines) {
    std::vector<std::string> file = {"\x1bTEdited"};
    file.insert(file.end(), lines.begin(), lines.end());
    book_.WriteLines("ZDT00001.ZDX", file);
    std::string name = "ZDT00001.ZDX";
    state_.currentFile.clear();  // read again, though it has the same name
    LoadModule(state_, name);
  }
  void CursorTo(int line, int column) {
    state_.view.cursorLine = line;
    state_.view.cursorCol = column;
  }
  void Select(int fromLine, int fromCol, int toLine, int toCol) {
    CursorTo(fromLine, fromCol);
    BeginSelection(state_.view);
    CursorTo(toLine, toCol);
  }
  std::string Line(int i) const { return host::RTrim(state_.document.Line(i)); }
  // The line and column of link k, as "line:column".
  std::string At(int k) const {
    return std::to_string(state_.document.LinkAt(k).line) + ":" +
           std::to_string(state_.document.LinkAt(k).column);
  }
  // The link that the viewer finds at (line, column).
  int Found(int line, int column) const { return state_.document.LinkAtColumn(line, column); }
  // Del at the cursor, the user agreeing to the links offered for deletion
  // as answers says, in turn (an offer past them keeps its link); an
  // agreed link goes as the views' question removes it.  Returns the number
  // of links offered.
  int Delete(const std::vector<bool>& answers = {}) {
    int offers = 0;
    pulledUp_ = DeleteAtCursor(state_.document, state_.view, window_, [&](int column) {
      ReaderState& s = state_;
      int k = s.document.LinkStartingAt(s.view.cursorLine, column);
      if (k == 0) k = s.document.LinkAtColumn(s.view.cursorLine, column);
      if (k == 0) return false;
      const bool agreed = offers < static_cast<int>(answers.size()) && answers[offers];
      ++offers;
      if (agreed) s.document.RemoveLinkMarks(k);
      return agreed;
    });
    return offers;
  }

  TempDirectory book_;
  ScopedEnv temp_{"TEMP", book_.Dir().c_str()};
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
  // The editing draws nothing: what it asks of the window is counted.
  testing::CountingTextWindow window_;
  int pulledUp_ = 0;
};

TEST_F(ListEditing, DeletingTheCursorLineMovesLaterLinesAndTheirLinksUp) {
  LoadLines({"one " + Link("A.ZDX", "a"), "\x18two " + Link("B.ZDX", "b"),
             "three " + Link("C.ZDX", "c")});
  ASSERT_EQ(state_.document.Colour(2), 15);
  CursorTo(2, 3);
  DeleteCursorLine(state_.document, state_.view, window_);
  EXPECT_EQ(state_.document.LineCount(), 2);
  EXPECT_EQ(Line(1),
            "one \x11"
            "a\x10");
  EXPECT_EQ(Line(2),
            "three \x11"
            "c\x10");
  EXPECT_EQ(state_.document.Line(3), host::Space(kLineWidth));
  ASSERT_EQ(state_.document.LinkCount(), 2);  // the second went with its line
  EXPECT_EQ(At(1), "1:5");
  EXPECT_EQ(At(2), "2:7");
  EXPECT_EQ(state_.document.LinkAt(2).target, "C.ZDX");
  EXPECT_EQ(Found(2, 7), 2);
  EXPECT_TRUE(state_.document.Consistent());
  EXPECT_EQ(state_.document.Colour(2), 15);  // colours stay with the line numbers
  EXPECT_EQ(window_.owed, 1);                // the repaint is left for the idle moment
}

TEST_F(ListEditing, DeletingTheOnlyLineOrTheLastLine) {
  LoadLines({Link("A.ZDX", "a")});
  CursorTo(1, 1);
  DeleteCursorLine(state_.document, state_.view, window_);
  EXPECT_EQ(state_.document.LineCount(), 1);
  EXPECT_EQ(state_.document.Line(1), host::Space(kLineWidth));
  EXPECT_EQ(Found(1, 1), 0);

  LoadLines({"first", "second"});
  CursorTo(2, 4);
  DeleteCursorLine(state_.document, state_.view, window_);
  EXPECT_EQ(state_.document.LineCount(), 1);
  EXPECT_EQ(Line(1), "first");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(state_.view.cursorLine, 1);  // kept in view: on the last line left
}

TEST_F(ListEditing, DelRemovesTheCharacterAndMovesTheLinksRightOfItLeft) {
  LoadLines({"abc " + Link("A.ZDX", "link") + " end"});
  CursorTo(1, 2);
  Delete();
  EXPECT_EQ(Line(1), "ac \x11link\x10 end");
  EXPECT_EQ(At(1), "1:4");
  EXPECT_EQ(Found(1, 4), 1);
  EXPECT_EQ(state_.view.cursorCol, 2);
}

TEST_F(ListEditing, DelOnEitherMarkConfirmedRemovesOnlyTheMarks) {
  for (int column : {5, 15}) {
    LoadLines({"see " + Link("CH2.ZDX,4", "chapter 2") + " now " + Link("X.ZDX", "x")});
    CursorTo(1, column);
    EXPECT_EQ(Delete({true}), 1);
    EXPECT_EQ(Line(1), "see chapter 2 now \x11x\x10") << column;
    EXPECT_EQ(Found(1, 5), 0);
    // The link left the table; the other link of the line is still found
    // where its mark went.
    ASSERT_EQ(state_.document.LinkCount(), 1);
    EXPECT_EQ(At(1), "1:19");
    EXPECT_EQ(Found(1, 19), 1);
  }
}

TEST_F(ListEditing, ASelectionInOneLineLosesItsColumns) {
  LoadLines({"0123456789 " + Link("A.ZDX", "a") + " tail"});
  Select(1, 3, 1, 7);  // columns 3 ... 6
  Delete();
  EXPECT_EQ(Line(1),
            "016789 \x11"
            "a\x10 tail");
  EXPECT_EQ(At(1), "1:8");
  EXPECT_EQ(Found(1, 8), 1);
  EXPECT_EQ(state_.view.cursorCol, 3);
  EXPECT_FALSE(state_.view.selectionActive);
}

TEST_F(ListEditing, ASelectedLinkIsOfferedAndAKeptOneStaysWhole) {
  // Columns 3 ... 14 hold the whole of link 1 and the start of link 2.
  const std::vector<std::string> lines = {"ab" + Link("A.ZDX", "xy") + "cd" + Link("B.ZDX", "uvw") +
                                          "ef" + Link("C.ZDX", "z")};
  LoadLines(lines);
  Select(1, 3, 1, 15);
  EXPECT_EQ(Delete({true, true}), 2);
  // Marks of both links gone; the selected text 3 ... 14 of "abxycduvwef" goes.
  EXPECT_EQ(Line(1), "abf\x11z\x10");
  EXPECT_EQ(Found(1, 4), 1);
  EXPECT_EQ(state_.document.LinkAt(1).target, "C.ZDX");

  LoadLines(lines);
  Select(1, 3, 1, 15);
  EXPECT_EQ(Delete({false, false}), 2);
  // Only "cd" and the "e" go: the kept links are not cut.
  EXPECT_EQ(Line(1),
            "ab\x11xy\x10\x11uvw\x10"
            "f\x11z\x10");
  EXPECT_EQ(At(1), "1:3");
  EXPECT_EQ(At(2), "1:7");
  EXPECT_EQ(At(3), "1:13");
  EXPECT_EQ(Found(1, 13), 3);
}

TEST_F(ListEditing, ASelectionOverLinesRemovesThemAll) {
  LoadLines({"one", Link("A.ZDX", "a"), Link("B.ZDX", "b"), "four", Link("D.ZDX", "d")});
  Select(4, 2, 2, 1);  // lines 2 ... 4, upwards
  Delete();
  EXPECT_EQ(state_.document.LineCount(), 2);
  EXPECT_EQ(Line(1), "one");
  EXPECT_EQ(Line(2),
            "\x11"
            "d\x10");
  ASSERT_EQ(state_.document.LinkCount(), 1);
  EXPECT_EQ(Found(2, 1), 1);
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_FALSE(state_.view.selectionActive);
}

TEST_F(ListEditing, AFullBufferSelectedWholeLeavesOneBlankLine) {
  std::vector<std::string> lines;
  constexpr int kLines = 3000;
  for (int i = 1; i <= kLines; ++i) lines.push_back(Link("M.ZDX," + std::to_string(i), "m"));
  LoadLines(lines);
  ASSERT_EQ(state_.document.LineCount(), kLines);
  ASSERT_EQ(state_.document.LinkCount(), kLines);
  Select(1, 1, kLines, 1);
  Delete();
  EXPECT_EQ(state_.document.LineCount(), 1);
  EXPECT_EQ(state_.document.LinkCount(), 0);
  EXPECT_EQ(state_.document.Line(1), host::Space(kLineWidth));
  EXPECT_EQ(state_.document.Line(kLines), host::Space(kLineWidth));
  EXPECT_EQ(Found(1, 1), 0);
  EXPECT_EQ(state_.view.cursorLine, 1);
}

TEST_F(ListEditing, DelAtTheEndOfALinePullsTheNextWordsUp) {
  LoadLines({"short", "alpha beta gamma", "last"});
  CursorTo(1, 6);
  Delete();
  // room = 78 - 6 - 1: the first blank at or after position 71 of the next
  // line ends what is taken, here all of it.
  EXPECT_EQ(Line(1), "short alpha beta gamma");
  EXPECT_EQ(state_.document.LineCount(), 2);  // the emptied line is removed
  EXPECT_EQ(Line(2), "last");
}

TEST_F(ListEditing, JoiningNeverCutsALink) {
  // With a link in the room, the break is the last blank before which the
  // marks are balanced.  room = 78 - 61 - 1 = 16.
  LoadLines({host::Space(60) + "x", "aa " + Link("L.ZDX", "b c") + " tail words"});
  CursorTo(1, 61);
  Delete();
  EXPECT_EQ(Line(1), host::Space(61) +
                         "aa \x11"
                         "b c\x10 tail");
  EXPECT_EQ(Line(2), "words");
  EXPECT_EQ(At(1), "1:65");
  EXPECT_EQ(Found(1, 65), 1);
  EXPECT_EQ(pulledUp_, 1);  // one link moved up: the bell rings once

  // A link too long for the room stays below, whole.
  LoadLines({host::Space(60) + "x", "aa " + Link("L.ZDX", "b c d e f g h") + " tail"});
  CursorTo(1, 61);
  Delete();
  EXPECT_EQ(Line(1), host::Space(61) + "aa");
  EXPECT_EQ(Line(2),
            "\x11"
            "b c d e f g h\x10 tail");
  EXPECT_EQ(Found(2, 1), 1);
}

TEST_F(ListEditing, JoinDoesNothingOnTheLastLineOrAtTheWindowEdge) {
  LoadLines({"only line"});
  CursorTo(1, 5);
  JoinNextLine(state_.document, state_.view);
  EXPECT_EQ(Line(1), "only line");
  LoadLines({"one", "two words"});
  CursorTo(1, 78);
  JoinNextLine(state_.document, state_.view);
  EXPECT_EQ(Line(2), "two words");
}

}  // namespace
}  // namespace zdt
