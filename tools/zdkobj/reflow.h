// Reflowing a paragraph into object lines.
//
// A word is a run of cells between blanks that lie outside links and
// keywords, so a link's or keyword's text is never broken.  Between two words
// of one source line their blanks are kept; a line end becomes one blank, and
// the blanks at a break are dropped.  Lines are filled greedily: a word
// joins the line when the line stays within the width (in
// shown columns: the keyword marks are not shown, the link marks are), within
// the 98 bytes of an object line and within 8 links.  A word that is wider
// than the width stands on a line of its own.
//
// A word that begins with "#", ESC or the heading mark 0x18 never begins an
// object line: the builder would take the line for a directive and drop it,
// and the reader for a control line or a heading.  Such a word is bound to
// the word before it and moves with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkobj {

// Whether an object text line beginning with this byte would be read as
// something other than text.
bool CannotBeginTextLine(char byte);
int ShownWidth(const Cell* cells, size_t count);
inline int ShownWidth(const CellLine& cells) { return ShownWidth(cells.data(), cells.size()); }
int LinkCount(const Cell* cells, size_t count);
inline int LinkCount(const CellLine& cells) { return LinkCount(cells.data(), cells.size()); }

// One paragraph at a time: lines are added, then filled; the storage is kept
// for the next paragraph.  The cells of all lines stay in one buffer, a blank
// between two lines, so that every filled line is a run of that buffer: the
// blanks between the words of one source line are its own, and a line end
// is the one blank between two lines.
class ParagraphFiller {
 public:
  using LineOut = std::function<void(const Cell* cells, size_t count)>;

  // bindWords false: a word that may not begin a line is not bound to the
  // one before it (a Markdown line gets a blank in front of it instead, so
  // that a long word stays within the width).
  explicit ParagraphFiller(bool bindWords = true) : bindWords_(bindWords) {}

  // A line's cells are appended to Storage() between BeginLine and EndLine.
  void BeginLine();
  CellLine& Storage() { return cells_; }
  void EndLine();
  void AddLine(const CellLine& cells);
  // The same, taking the cells' storage when the paragraph is empty: a
  // paragraph of one long line is then held once, not twice.
  void AddLine(CellLine&& cells);
  bool Empty() const { return words_.empty(); }
  // Hands each filled line to out and empties the paragraph.  A word that no
  // object line can hold (more than 98 bytes or more than 8 links) gives a
  // diagnostic and is left out.
  void Fill(int width, std::vector<Diagnostic>& diagnostics, const LineOut& out);

 private:
  struct Word {
    uint32_t begin, end;  // in cells_
    int gap;              // blanks before the word when it joins a line
    int shown;
    int links;
  };
  CellLine cells_;
  std::vector<Word> words_;
  size_t lineStart_ = 0;
  bool separated_ = false;  // cells_ ends in the blank before a new line
  bool bindWords_ = true;
};

// A word wider than room (a long address, say) broken into pieces that fit:
// after a "/", "-", "?", "&", "#", ".", "_", "=" or "," where there is one,
// else where the room ends, never inside a link or keyword; and a word of
// more than 8 links before its ninth.  The pieces are parted by a blank.
CellLine BreakLongWords(const CellLine& cells, int room);
// Whether BreakLongWords would change the cells.
bool HasLongWords(const CellLine& cells, int room);

// The words of all lines, filled into new lines (ParagraphFiller in one go).
std::vector<CellLine> Reflow(const std::vector<CellLine>& lines, int width,
                             std::vector<Diagnostic>& diagnostics, bool bindWords = true);

}  // namespace zdkobj
