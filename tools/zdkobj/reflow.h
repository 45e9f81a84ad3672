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

#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkobj {

struct Word {
  CellLine cells;
  int gap = 1;  // blanks before the word when it joins a line
};

std::vector<Word> SplitWords(const CellLine& line);
// The words of a paragraph's lines as the reflow places them: a word that
// must not begin a line already joined to the word before it.
std::vector<Word> ParagraphWords(const std::vector<CellLine>& lines);
// Whether an object text line beginning with this byte would be read as
// something other than text.
bool CannotBeginTextLine(char byte);
int ShownWidth(const CellLine& cells);
int LinkCount(const CellLine& cells);

// The words of all lines, filled into new lines.  A word that no object line
// can hold (more than 98 bytes or more than 8 links) gives a diagnostic and
// is left out.
std::vector<CellLine> Reflow(const std::vector<CellLine>& lines, int width,
                             std::vector<Diagnostic>& diagnostics);

// Whether the word could still join the line.
bool FitsOnLine(const CellLine& line, const Word& word, int width);

}  // namespace zdkobj
