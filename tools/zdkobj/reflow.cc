#include "tools/zdkobj/reflow.h"

#include <string>

#include "bookformat/markup.h"

namespace zdkobj {

bool CannotBeginTextLine(char byte) {
  return byte == '#' || byte == bookformat::kControl || byte == bookformat::kHeadingMark;
}

int ShownWidth(const Cell* cells, size_t count) {
  int n = 0;
  for (size_t i = 0; i < count; ++i)
    if (cells[i].byte != bookformat::kKeywordStart && cells[i].byte != bookformat::kKeywordEnd) ++n;
  return n;
}

// Counts opening marks only, so a link counts once whatever its text.
int LinkCount(const Cell* cells, size_t count) {
  int n = 0;
  for (size_t i = 0; i < count; ++i)
    if (cells[i].byte == bookformat::kLinkStart) ++n;
  return n;
}

void ParagraphFiller::BeginLine() {
  if (!cells_.empty()) {
    // The blank that a line end becomes; it takes the place of the line's
    // first character.
    cells_.push_back(Cell{' ', false, 0, 0, 0});
    separated_ = true;
  }
  lineStart_ = cells_.size();
}

void ParagraphFiller::AddLine(const CellLine& cells) {
  BeginLine();
  cells_.insert(cells_.end(), cells.begin(), cells.end());
  EndLine();
}

void ParagraphFiller::AddLine(CellLine&& cells) {
  if (!cells_.empty()) return AddLine(static_cast<const CellLine&>(cells));
  cells_.swap(cells);
  cells.clear();
  lineStart_ = 0;
  EndLine();
}

void ParagraphFiller::EndLine() {
  const size_t count = cells_.size();
  if (separated_) {
    Cell& blank = cells_[lineStart_ - 1];
    if (lineStart_ < count) {
      blank.line = cells_[lineStart_].line;
      blank.column = cells_[lineStart_].column;
    }
  }
  separated_ = false;
  size_t i = lineStart_;
  int blanks = 0;
  bool firstOfLine = true;
  while (i < count) {
    if (cells_[i].byte == ' ' && !cells_[i].inUnit) {
      ++blanks;
      ++i;
      continue;
    }
    size_t end = i;
    int shown = 0, links = 0;
    while (end < count && !(cells_[end].byte == ' ' && !cells_[end].inUnit)) {
      char b = cells_[end].byte;
      shown += b != bookformat::kKeywordStart && b != bookformat::kKeywordEnd;
      links += b == bookformat::kLinkStart;
      ++end;
    }
    // A word at the start of a line joins with one blank: the one before it.
    int gap = firstOfLine ? 1 : blanks;
    if (bindWords_ && !words_.empty() && CannotBeginTextLine(cells_[i].byte)) {
      // Bound to the word before it: the cells between are its gap.
      Word& last = words_.back();
      last.shown += static_cast<int>(i - last.end) + shown;
      last.links += links;
      last.end = static_cast<uint32_t>(end);
    } else {
      words_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(end), gap, shown, links});
    }
    firstOfLine = false;
    blanks = 0;
    i = end;
  }
}

void ParagraphFiller::Fill(int width, std::vector<Diagnostic>& diagnostics, const LineOut& out) {
  // The line being filled is cells_[lineBegin, lineEnd).
  size_t lineBegin = 0, lineEnd = 0;
  bool open = false;
  int lineShown = 0, lineLinks = 0;
  for (const Word& w : words_) {
    const Cell* word = cells_.data() + w.begin;
    const size_t size = w.end - w.begin;
    if (size > static_cast<size_t>(kMaxLineBytes)) {
      diagnostics.push_back({word[0].line, word[0].column,
                             "a word of " + std::to_string(size) +
                                 " bytes cannot be reflowed into an object line of 98"});
      continue;
    }
    if (w.links > kMaxLinksPerLine) {
      int n = kMaxLinksPerLine + 1;
      for (size_t k = 0; k < size; ++k)
        if (word[k].byte == bookformat::kLinkStart && --n == 0) {
          diagnostics.push_back({word[k].line, word[k].column,
                                 "more than 8 links in one line (write a blank between them)"});
          break;
        }
      continue;
    }
    // A word joins only the word just before it in the buffer: one that was
    // left out breaks the run, and so the line.
    const bool joins = open && lineEnd + static_cast<size_t>(w.gap) == w.begin &&
                       lineShown + w.gap + w.shown <= width &&
                       (w.end - lineBegin) <= static_cast<size_t>(kMaxLineBytes) &&
                       lineLinks + w.links <= kMaxLinksPerLine;
    if (joins) {
      lineEnd = w.end;
      lineShown += w.gap + w.shown;
      lineLinks += w.links;
      continue;
    }
    if (open) out(cells_.data() + lineBegin, lineEnd - lineBegin);
    open = true;
    lineBegin = w.begin;
    lineEnd = w.end;
    // Unbound, such a word gets a blank before it at the start of a line.
    lineShown = w.shown + (!bindWords_ && CannotBeginTextLine(word[0].byte));
    lineLinks = w.links;
  }
  if (open) out(cells_.data() + lineBegin, lineEnd - lineBegin);
  cells_.clear();
  words_.clear();
}

namespace {

bool BreaksAfter(char b) {
  switch (b) {
    case '/': case '-': case '?': case '&': case '#': case '.': case '_': case '=': case ',':
      return true;
    default:
      return false;
  }
}

// Appends the word cells[begin, end) to out in pieces of at most room
// shown columns.
void AppendBrokenWord(const CellLine& cells, size_t begin, size_t end, int room, CellLine& out) {
  while (begin < end) {
    // The last place within the room that lies outside a unit, and the
    // last of those after a sign that may end a piece.
    size_t cut = 0, signCut = 0, i = begin;
    int shown = 0;
    for (; i < end; ++i) {
      const Cell& c = cells[i];
      if (c.byte != bookformat::kKeywordStart && c.byte != bookformat::kKeywordEnd) ++shown;
      if (shown > room) break;
      const bool outside = !c.inUnit || i + 1 >= end || !cells[i + 1].inUnit ||
                           c.byte == bookformat::kLinkEnd || c.byte == bookformat::kKeywordEnd;
      if (!outside) continue;
      cut = i + 1;
      if (BreaksAfter(c.byte) && static_cast<int>(i + 1 - begin) * 2 >= room) signCut = i + 1;
    }
    if (i >= end) {
      out.insert(out.end(), cells.begin() + static_cast<long>(begin), cells.begin() + static_cast<long>(end));
      return;
    }
    if (signCut) cut = signCut;
    if (cut == 0) {
      // A unit wider than the room stands whole.
      cut = begin + 1;
      while (cut < end && cells[cut].inUnit && cells[cut - 1].byte != bookformat::kLinkEnd) ++cut;
    }
    out.insert(out.end(), cells.begin() + static_cast<long>(begin), cells.begin() + static_cast<long>(cut));
    if (cut < end) out.push_back(Cell{' ', false, 0, cells[cut].line, cells[cut].column});
    begin = cut;
  }
}

}  // namespace

bool HasLongWords(const CellLine& cells, int room) {
  int shown = 0, links = 0;
  for (const Cell& c : cells) {
    if (c.byte == ' ' && !c.inUnit) {
      shown = links = 0;
      continue;
    }
    if (c.byte == bookformat::kLinkStart && ++links > kMaxLinksPerLine) return true;
    if (c.byte != bookformat::kKeywordStart && c.byte != bookformat::kKeywordEnd && ++shown > room) return true;
  }
  return false;
}

CellLine BreakLongWords(const CellLine& cells, int room) {
  CellLine out;
  out.reserve(cells.size());
  size_t i = 0;
  while (i < cells.size()) {
    if (cells[i].byte == ' ' && !cells[i].inUnit) {
      out.push_back(cells[i++]);
      continue;
    }
    size_t end = i;
    int links = 0;
    // A word of more than 8 links is parted before its ninth.
    while (end < cells.size() && !(cells[end].byte == ' ' && !cells[end].inUnit)) {
      if (cells[end].byte == bookformat::kLinkStart && ++links > kMaxLinksPerLine) break;
      ++end;
    }
    AppendBrokenWord(cells, i, end, room, out);
    if (end < cells.size() && cells[end].byte == bookformat::kLinkStart)
      out.push_back(Cell{' ', false, 0, cells[end].line, cells[end].column});
    i = end;
  }
  return out;
}

std::vector<CellLine> Reflow(const std::vector<CellLine>& lines, int width,
                             std::vector<Diagnostic>& diagnostics, bool bindWords) {
  ParagraphFiller filler(bindWords);
  for (const CellLine& l : lines) filler.AddLine(l);
  std::vector<CellLine> out;
  filler.Fill(width, diagnostics, [&out](const Cell* cells, size_t count) { out.emplace_back(cells, cells + count); });
  return out;
}

}  // namespace zdkobj
