// The screen model: the colour text screen of the PC, kept in memory; 80 x 25
// as the PC had it unless its owner sizes it to the terminal (Resize).
//
// Every program that draws full-screen draws only into this model; a display
// backend (terminal_backend.h, headless_backend.h) shows it.  Each cell holds
// a code page 437 byte and a DOS attribute: foreground 0-15 in the low four
// bits, background 0-7 in the next three (blink is not used).  Rows and
// columns count from 1, as the programs' layouts are written; writes outside
// the grid are clipped, never an error, so a box drawn too far right simply
// loses its right edge.
//
// The cursor is part of the model: position, visibility and shape in scan
// lines of the 8-line text cell (5-7 a low block, 0-7 a full block).
//
// Invariant: Version() changes whenever anything visible changes, so a
// backend can skip a comparison of the whole grid when nothing was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The PC's text screen, the model's size unless it is resized.
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
// The smallest terminal a full-screen program is shown on.
constexpr int kMinimumRows = 24;
constexpr int kMinimumColumns = 80;

// A size in character cells.
struct GridSize {
  int rows = kScreenRows, columns = kScreenColumns;
  bool operator==(const GridSize&) const = default;
};

struct ScreenCell {
  unsigned char byte = ' ';
  unsigned char attribute = 0x07;  // white on black
  bool operator==(const ScreenCell&) const = default;
};

constexpr unsigned char MakeAttribute(int foreground, int background) {
  return static_cast<unsigned char>((foreground & 15) | ((background & 7) << 4));
}
constexpr int ForegroundOf(unsigned char attribute) { return attribute & 15; }
constexpr int BackgroundOf(unsigned char attribute) { return (attribute >> 4) & 7; }

struct CursorState {
  int row = 1, column = 1;
  bool visible = false;
  int startLine = 5, endLine = 7;  // scan lines of the cell
  bool operator==(const CursorState&) const = default;
};

class ScreenModel {
 public:
  ScreenModel() : ScreenModel(GridSize{}) {}
  explicit ScreenModel(GridSize size);

  // A grid of this size (at least 1 x 1), every cell blank in white on
  // black, the cursor at (1, 1): the owner draws everything again.
  void Resize(GridSize size);
  GridSize Size() const { return size_; }
  int Rows() const { return size_.rows; }
  int Columns() const { return size_.columns; }

  // One cell; outside the grid nothing happens.
  void Put(int row, int column, unsigned char byte, int foreground, int background);
  // Text from (row, column) to the right on one row; what passes the last
  // column is dropped (the screen never scrolls).
  void Write(int row, int column, std::string_view bytes, int foreground, int background);
  // count copies of byte.
  void Fill(int row, int column, int count, unsigned char byte, int foreground, int background);
  // Every cell a blank in these colours; the cursor goes to (1, 1).
  void Clear(int foreground, int background);

  // Outside the grid: a blank in white on black.
  ScreenCell At(int row, int column) const;
  // The bytes of a row (all its columns), and a slice of it.
  std::string RowText(int row) const;
  std::string Text(int row, int column, int length) const;

  void SetCursorPosition(int row, int column);
  void SetCursorVisible(bool visible);
  void SetCursorShape(int startLine, int endLine);
  const CursorState& Cursor() const { return cursor_; }

  std::uint64_t Version() const { return version_; }

 private:
  bool Inside(int row, int column) const {
    return row >= 1 && row <= size_.rows && column >= 1 && column <= size_.columns;
  }
  ScreenCell& CellAt(int row, int column) {
    return cells_[static_cast<size_t>(row - 1) * size_.columns + (column - 1)];
  }
  GridSize size_;
  std::vector<ScreenCell> cells_;
  CursorState cursor_;
  std::uint64_t version_ = 0;
};

}  // namespace host
