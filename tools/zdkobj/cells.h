// Object text on its way from the book source: every byte remembers the
// source line and column it came from, so that an error found after the
// markup was read or the paragraph reflowed can still name its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zdkobj {

constexpr int kDefaultWidth = 76;
// An object record holds 98 bytes of text; nothing longer can be written.
constexpr int kMaxLineBytes = 98;
constexpr int kMaxLinksPerLine = 8;

struct Cell {
  char byte = ' ';
  int line = 0;    // source line, from 1
  int column = 0;  // source column (characters), from 1
  // Inside a link or an in-line keyword, marks included: a blank here is part
  // of the unit and never a place to break the line.
  bool inUnit = false;
  int16_t linkId = 0;  // the target id, on a link start mark only
};

using CellLine = std::vector<Cell>;

struct Diagnostic {
  int line = 0;
  int column = 0;
  std::string message;  // UTF-8
};

// The bytes of a cell line.
std::string CellBytes(const CellLine& cells);
// Cells for object text read back from a record: the units are found from the
// marks, the places are those of the text (line given, column = position).
CellLine CellsFromObjectText(const std::string& text, int line);

}  // namespace zdkobj
