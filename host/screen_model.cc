/*
 * Keeps the character grid as one vector, row after row, and counts its changes in version_. Write
 * and Fill go through Put, which clips, compares and only then stores, so drawing what is already
 * there leaves the version alone. Resize and Clear replace the whole grid and raise it in any
 * case.
 */
#include "host/screen_model.h"

namespace host {

ScreenModel::ScreenModel(GridSize size) { Resize(size); }

// The cursor keeps its visibility and shape. A size of 0 x 80 becomes 1 x 80, so the grid has at
// least one cell.
void ScreenModel::Resize(GridSize size) {
  size_.rows = size.rows < 1 ? 1 : size.rows;
  size_.columns = size.columns < 1 ? 1 : size.columns;
  cells_.assign(static_cast<size_t>(size_.rows) * size_.columns, ScreenCell{});
  cursor_.row = 1;
  cursor_.column = 1;
  ++version_;
}

void ScreenModel::Put(int row, int column, unsigned char byte, int foreground, int background) {
  // CellAt does no checking of its own, so this test has to come first.
  if (!Inside(row, column)) return;
  ScreenCell cell{byte, MakeAttribute(foreground, background)};
  ScreenCell& target = CellAt(row, column);
  if (target == cell) return;
  target = cell;
  ++version_;
}

void ScreenModel::Write(int row, int column, std::string_view bytes, int foreground,
                        int background) {
  if (row < 1 || row > size_.rows) return;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // With column -1 and the text abcd, a and b fall on columns -1 and 0 and are dropped, and c
    // lands in column 1.
    long c = column + static_cast<long>(i);
    if (c > size_.columns) break;
    if (c >= 1)
      Put(row, static_cast<int>(c), static_cast<unsigned char>(bytes[i]), foreground, background);
  }
}

void ScreenModel::Fill(int row, int column, int count, unsigned char byte, int foreground,
                       int background) {
  for (int i = 0; i < count; ++i) {
    if (column + i > size_.columns) break;
    Put(row, column + i, byte, foreground, background);
  }
}

void ScreenModel::Clear(int foreground, int background) {
  ScreenCell blank{' ', MakeAttribute(foreground, background)};
  cells_.assign(cells_.size(), blank);
  cursor_.row = 1;
  cursor_.column = 1;
  ++version_;
}

ScreenCell ScreenModel::At(int row, int column) const {
  if (!Inside(row, column)) return ScreenCell{};
  return cells_[static_cast<size_t>(row - 1) * size_.columns + (column - 1)];
}

std::string ScreenModel::RowText(int row) const { return Text(row, 1, size_.columns); }

std::string ScreenModel::Text(int row, int column, int length) const {
  std::string out;
  // At gives a space outside the grid, so the result is not shortened there: from column 79 of 80,
  // a length of 4 yields two cells and two spaces.
  for (int i = 0; i < length; ++i) out += static_cast<char>(At(row, column + i).byte);
  return out;
}

void ScreenModel::SetCursorPosition(int row, int column) {
  if (cursor_.row == row && cursor_.column == column) return;
  cursor_.row = row;
  cursor_.column = column;
  ++version_;
}

void ScreenModel::SetCursorVisible(bool visible) {
  if (cursor_.visible == visible) return;
  cursor_.visible = visible;
  ++version_;
}

void ScreenModel::SetCursorShape(int startLine, int endLine) {
  if (cursor_.startLine == startLine && cursor_.endLine == endLine) return;
  cursor_.startLine = startLine;
  cursor_.endLine = endLine;
  ++version_;
}

}  // namespace host
