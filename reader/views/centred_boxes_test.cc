// Dialogs, message boxes, help windows and the cancel box on screens larger
// than the PC's 80 x 25: each is the 80 x 25 box, cell for cell, moved to
// the middle of the screen, and the mouse finds its buttons there.  At
// 80 x 24 nothing moves.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "host/basic_text.h"
#include "reader/toolkit/command_codes.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/screen.h"
#include "reader/views/exit_question.h"
#include "reader/views/text_viewer.h"
#include "reader/views/printing.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"

namespace zdt {
namespace {

using test_support::Link;

struct Cell {
  int row, column;
  host::ScreenCell cell;
};

class BoxesCentred : public test_support::ReaderSession {
 protected:
  BoxesCentred() {
    std::vector<std::string> toc = {"\x1bTTest Book", "Contents", Link("ZDT00001.ZDX,1", "Chapter")};
    for (int i = 1; i <= 40; ++i) toc.push_back("Contents line " + std::to_string(i));
    book_.WriteLines("ZDT.TOC", toc);
    book_.WriteLines("ZDT00001.ZDX", {"\x1bTChapter", "Chapter text"});
    book_.WriteLines("ZDT.KYW", {"\x1bTKeyword Index", Link("ZDT00001.ZDX,1", "zebra")});
    book_.WriteLines("ZDT.MFL", {host::PadRight("ZDT.TOC", 72), host::PadRight("ZDT00001.ZDX", 72),
                                 host::PadRight("ZDT.KYW", 72)});
  }
  void Start() { ASSERT_TRUE(StartReader(state_, "", book_.Dir())); }
  // The terminal resized, and the reader told at its next read of a key.
  void Resize(int rows, int columns) {
    backend_.Resize(rows, columns).Code(key::kF10);
    ASSERT_EQ(ReadKey(state_.ui, 0, 0), key::kF10);
  }
  std::vector<host::ScreenCell> Grid() const {
    std::vector<host::ScreenCell> cells;
    const host::GridSize size = state_.ui.screen.Size();
    for (int r = 1; r <= size.rows; ++r)
      for (int c = 1; c <= size.columns; ++c) cells.push_back(state_.ui.screen.At(r, c));
    return cells;
  }
  // The screen as it stands when the box takes its key number `at` (1 the
  // first), after `open` ran with `keys` as the script.
  std::vector<host::ScreenCell> WhileOpen(const std::function<void()>& open,
                                          const std::vector<int>& keys, size_t at) {
    std::vector<host::ScreenCell> shot;
    size_t taken = 0;
    backend_.OnKeyTaken([&](const host::DosKey&) {
      if (++taken == at) shot = Grid();
    });
    for (int k : keys) backend_.Code(k);
    open();
    backend_.OnKeyTaken(nullptr);
    EXPECT_TRUE(backend_.ScriptDone());
    return shot;
  }
};

// Every box: the cells it changes on the 80 x 25 screen (the hint line
// aside) are found, unchanged, at (row + 7, column + 10) on 100 x 40, at
// (row + 7, column + 20) on 120 x 40, and in their own places on 80 x 24,
// where no box reaches the hint line.
TEST_F(BoxesCentred, EveryBoxIsThePcBoxMovedToTheMiddle) {
  struct Opener {
    const char* name;
    std::function<void()> open;
    std::vector<int> keys;
    size_t at;
  };
  auto command = [this](int code) { return [this, code] { Do(code); }; };
  const Opener openers[] = {
      {"save", command(code::kSave), {key::kEsc}, 1},
      {"save help", command(code::kSave), {key::kF1, key::kEsc, key::kEsc}, 2},
      {"search", command(key::kCtrlS), {key::kEsc}, 1},
      {"find", command(key::kCtrlF), {key::kEsc}, 1},
      {"print", command(key::kShiftF7), {key::kEsc}, 1},
      {"about", command(code::kAbout), {key::kEnter}, 1},
      // The letter typed stands in the field, the entry it begins listed.
      {"index entry", command(code::kGoToIndexEntry), {'z', key::kTab, key::kEsc}, 3},
      // Notes in the notepad's file: Exit asks about them; Esc is Cancel.
      {"exit question",
       [this] {
         std::ofstream(state_.files.notepadFile, std::ios::binary) << "a note\r\n";
         ConfirmExit(state_);
       },
       {key::kEsc}, 1},
      {"message", [this] { MessageBoxHelp(state_.ui, "Printing complete", 8); },
       {key::kEnter}, 1},
      {"cancel box",
       [this] {
         ShowCancelBox(state_.ui, "    Printing    ");
         ReadKey(state_.ui, 0, 0);
         RepaintAfterBox(state_);
       },
       {key::kEnter}, 1},
  };
  struct Size {
    int rows, columns, down, right;
  } const sizes[] = {{40, 100, 7, 10}, {40, 120, 7, 20}, {24, 80, 0, 0}, {25, 81, 0, 0}};
  Start();
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.name);
    Resize(25, 80);
    // Once before: what a box remembers of its last use (the search's
    // options after CANCEL) is the same in every run that is compared.
    WhileOpen(opener.open, opener.keys, opener.at);
    const std::vector<host::ScreenCell> before = Grid();
    const std::vector<host::ScreenCell> open =
        WhileOpen(opener.open, opener.keys, opener.at);
    ASSERT_EQ(open.size(), before.size());
    std::vector<Cell> box;
    for (int r = 2; r <= 24; ++r) {
      const size_t first = static_cast<size_t>(r - 1) * 80;
      std::string text;
      for (size_t k = first; k < first + 80; ++k) text += static_cast<char>(open[k].byte);
      // The About box's free memory changes from one run to the next.
      if (text.find("Available memory") != std::string::npos) continue;
      for (int c = 1; c <= 80; ++c) {
        const size_t k = first + static_cast<size_t>(c - 1);
        if (!(open[k] == before[k])) box.push_back({r, c, open[k]});
      }
    }
    ASSERT_GT(box.size(), 100U);
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns));
      Resize(size.rows, size.columns);
      const std::vector<host::ScreenCell> moved =
          WhileOpen(opener.open, opener.keys, opener.at);
      ASSERT_EQ(moved.size(), static_cast<size_t>(size.rows * size.columns));
      int wrong = 0;
      for (const Cell& cell : box) {
        const int r = cell.row + size.down, c = cell.column + size.right;
        ASSERT_LT(r, size.rows) << "the box reaches the hint line";
        const host::ScreenCell& there = moved[static_cast<size_t>((r - 1) * size.columns + c - 1)];
        if (!(there == cell.cell) && ++wrong < 5)
          ADD_FAILURE() << cell.row << "," << cell.column << ": " << int(cell.cell.byte) << "/"
                        << int(cell.cell.attribute) << " moved " << int(there.byte) << "/"
                        << int(there.attribute);
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// The mouse and the cursor find a centred dialog's controls where they are
// drawn: a click on the PC's place of CANCEL does nothing, one on the
// button where it stands cancels; the field's cursor stands in the field.
TEST_F(BoxesCentred, TheMouseAndTheCursorFollowTheBox) {
  Start();
  Resize(40, 100);
  host::CursorState cursor;
  bool first = true;
  backend_.OnKeyTaken([&](const host::DosKey&) {
    if (first) cursor = state_.ui.screen.Cursor();
    first = false;
  });
  // CANCEL: row 14, columns 34 to 43 on the PC's screen.
  backend_.Code(key::kF10).Click(14, 36).Click(14 + 7, 36 + 10);
  Do(code::kSave);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(host::RTrim(Row(40)), "Not saved.");
  EXPECT_EQ(cursor.row, 7 + 7);
  EXPECT_EQ(cursor.column, 15 + 10);
  EXPECT_EQ(state_.ui.originRow, 0);
  EXPECT_EQ(state_.ui.originColumn, 0);

  // A click into the field puts the cursor where it was clicked: typing
  // goes there (the name "ab" after two blanks, then Esc cancels).
  backend_.OnKeyTaken(nullptr);
  std::string field;
  backend_.Click(7 + 7, 17 + 10).Keys("ab");
  backend_.OnKeyTaken([&](const host::DosKey&) { field = Row(14).substr(24, 8); });
  backend_.Code(key::kEsc);
  Do(code::kSave);
  EXPECT_EQ(field, "  ab    ");

  // The cancel box's button, centred with it.
  backend_.OnKeyTaken(nullptr);
  ShowCancelBox(state_.ui, "    Printing    ");
  EXPECT_EQ(Row(14 + 7).substr(36 + 10, 10), "\xAE Cancel \xAF");
  backend_.Click(14, 38);
  EXPECT_EQ(CancelRequested(state_, 14, 36, 10), 0);
  backend_.Click(14 + 7, 38 + 10);
  EXPECT_EQ(CancelRequested(state_, 14, 36, 10), 1);
}

}  // namespace
}  // namespace zdt
