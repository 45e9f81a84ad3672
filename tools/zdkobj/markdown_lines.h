// The lines of a Markdown source's blocks as object records: each behind
// the prefixes of the blocks it stands in (a quote's bar, a list item's
// marker, code's indent), within the room they leave.  A paragraph is filled
// into that room; a kept line (code, a table, a rule) wider than it goes on
// behind a mark; a heading wider than it goes on below it.  An empty line
// parts two blocks; the next line written may be made the target of an id
// (a hidden heading).  Inside the converter only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/zdkobj/cells.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

class BookContext;

class LineWriter {
 public:
  LineWriter(BookContext& book, size_t source);

  // Where a block stands in its source; line 0: nowhere in particular.
  struct Place {
    int line = 0, column = 0;
  };

  void Push(std::string first, std::string rest);
  void Pop();
  bool Nested() const { return !prefixes_.empty(); }
  // Whether the innermost prefix has been written (a list item's marker).
  bool InnermostUsed() const { return !prefixes_.empty() && prefixes_.back().used; }
  // The columns left for text behind the prefixes drawn.
  int Room() const;

  // Whether the next block is parted from the one before by an empty line.
  void SetParting(bool parting) { parting_ = parting; }
  bool Parting() const { return parting_; }
  // Before a block that shows: the parting empty line, when one is due.
  void BeginBlock();

  // A line behind the prefixes: kept (as it stands, going on behind a mark
  // when wider than the room) or already filled to fit.
  void Line(const CellLine& content, Place block, bool kept);
  // Cells filled into lines of the room.
  void Fill(CellLine&& cells);
  // A heading's record, the words the room does not hold in text lines below.
  void Heading(CellLine& cells, int level, int16_t id, Place block);
  // The next line that shows becomes a hidden heading with this id.
  void Target(int16_t id) { target_ = id; }
  int16_t TakeTarget();

 private:
  struct Prefix {
    std::string first, rest;  // code page 437
    bool used = false;
  };
  size_t DrawnPrefixes() const;
  void OneLine(const CellLine& content, int line, int column, bool kept, Place block);
  void FitKept(CellLine& cells, int line, int column, Place block);

  BookContext& book_;
  size_t source_;
  std::vector<Prefix> prefixes_;
  bool parting_ = false;
  int16_t target_ = 0;
  ParagraphFiller filler_{false};
};

}  // namespace zdkobj
