/*
 * Moves object text between plain bytes and cells that carry their place, and words warning counts
 * for the summary. Going to bytes drops link ids and places; coming back, units are rebuilt from
 * the marks alone.
 */
#include "tools/zdkobj/cells.h"

#include "bookformat/markup.h"

namespace zdkobj {

std::string CellBytes(const CellLine& cells) {
  std::string bytes;
  AppendCellBytes(cells.data(), cells.size(), bytes);
  return bytes;
}

void AppendCellBytes(const Cell* cells, size_t count, std::string& out) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) out += cells[i].byte;
}

CellLine CellsFromObjectText(const std::string& text, int line) {
  CellLine cells;
  cells.reserve(text.size());
  bool inLink = false, inKeyword = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char b = text[i];
    if (b == bookformat::kLinkStart) inLink = true;
    if (b == bookformat::kKeywordStart) inKeyword = true;
    // The cell is made after the start marks are looked at and before the end marks are, so both
    // marks of a link or keyword count as inside the unit. The link id is 0 even on a start mark,
    // since the text does not hold it.
    cells.push_back(Cell{b, inLink || inKeyword, 0, line, static_cast<int>(i) + 1});
    if (b == bookformat::kLinkEnd) inLink = false;
    if (b == bookformat::kKeywordEnd) inKeyword = false;
  }
  return cells;
}

std::string WarningKindText(WarningKind kind, long long n) {
  const bool one = n == 1;
  std::string count = std::to_string(n) + " ";
  switch (kind) {
    case WarningKind::kCharacter:
      return count + (one ? "character" : "characters") + " without a code page 437 form (shown as ?)";
    case WarningKind::kBrokenLink:
      return count + (one ? "link" : "links") + " to an anchor or a source not in the book";
    case WarningKind::kWideLine: return count + (one ? "line" : "lines") + " wider than the reader's window";
    case WarningKind::kCut: return count + (one ? "text" : "texts") + " cut";
    case WarningKind::kLinkLimit: return count + (one ? "line" : "lines") + " with more than 8 links";
    case WarningKind::kPicture: return count + (one ? "picture" : "pictures") + " not shown";
    // Takes kOther, which reads the same for one as for many: "1 other", "5 other".
    default: return count + "other";
  }
}

bool HasErrors(const std::vector<Diagnostic>& diagnostics) {
  // An empty list, or one of warnings alone, has no errors.
  for (const Diagnostic& d : diagnostics)
    if (!d.warning) return true;
  return false;
}

}  // namespace zdkobj
