// A table laid out in the room of a line.
//
// When every column can have its widest cell the table is drawn as it always
// was: box lines, each column as wide as its widest cell.  When not, the
// widest columns give way (never below their longest word, or 15 columns
// for a longer one) and the text of a cell wraps inside its column, so that
// a row takes several lines and a line parts the rows.  A table that cannot
// fit even so is written one block per row, a "Header: value" line for each
// cell.  No cell's text is cut or left out.
#pragma once

#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkobj {

struct TableCells {
  int columns = 1;
  std::vector<std::vector<CellLine>> rows;  // each with columns cells
  std::vector<bool> header;                 // by row
  std::vector<char> align;                  // by column: 'l', 'c', 'r' or 0
  std::vector<int> rowLines;                // by row: its source line
  int line = 0, column = 0;                 // the table's place in the source
};

// The lines of the table, none wider than room.
std::vector<CellLine> LayOutTable(const TableCells& table, int room);

}  // namespace zdkobj
