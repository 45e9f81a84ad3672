#include "tools/zdkobj/cells.h"

#include "bookformat/markup.h"

namespace zdkobj {

std::string CellBytes(const CellLine& cells) {
  std::string bytes;
  bytes.reserve(cells.size());
  for (const Cell& c : cells) bytes += c.byte;
  return bytes;
}

CellLine CellsFromObjectText(const std::string& text, int line) {
  CellLine cells;
  cells.reserve(text.size());
  bool inLink = false, inKeyword = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char b = text[i];
    if (b == bookformat::kLinkStart) inLink = true;
    if (b == bookformat::kKeywordStart) inKeyword = true;
    Cell c;
    c.byte = b;
    c.line = line;
    c.column = static_cast<int>(i) + 1;
    c.inUnit = inLink || inKeyword;
    cells.push_back(c);
    if (b == bookformat::kLinkEnd) inLink = false;
    if (b == bookformat::kKeywordEnd) inKeyword = false;
  }
  return cells;
}

}  // namespace zdkobj
