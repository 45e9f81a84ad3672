#include "tools/zdkobj/markdown_lines.h"

#include <algorithm>

#include "bookformat/markup.h"
#include "bookformat/object_record.h"
#include "host/basic_text.h"
#include "tools/zdkobj/book_context.h"

namespace zdkobj {

namespace {

constexpr int kLeastRoom = 10;  // a deeply nested paragraph still gets this much
// A kept line wider than the room goes on behind this mark.
constexpr const char* kContinuation = "\xAF ";

bool IsBlankCell(const Cell& c) { return c.byte == ' ' && !c.inUnit; }

bool BreaksAfterSign(char b) {
  switch (b) {
    case '/': case '-': case ',': case ';': case '(': case '{': case '[': case '.': case '=': case '&': case '|':
      return true;
    default:
      return false;
  }
}

}  // namespace

LineWriter::LineWriter(BookContext& book, size_t source) : book_(book), source_(source) {}

void LineWriter::Push(std::string first, std::string rest) { prefixes_.push_back({std::move(first), std::move(rest), false}); }
void LineWriter::Pop() { prefixes_.pop_back(); }

// Deep nesting draws only the prefixes that leave the least room.
size_t LineWriter::DrawnPrefixes() const {
  int w = 0;
  size_t n = 0;
  for (const Prefix& p : prefixes_) {
    const int pw = static_cast<int>(std::max(p.first.size(), p.rest.size()));
    if (w + pw > book_.options.width - kLeastRoom) break;
    w += pw;
    ++n;
  }
  return n;
}

int LineWriter::Room() const {
  int w = 0;
  for (size_t i = 0, n = DrawnPrefixes(); i < n; ++i)
    w += static_cast<int>(std::max(prefixes_[i].first.size(), prefixes_[i].rest.size()));
  return std::max(kLeastRoom, book_.options.width - w);
}

void LineWriter::BeginBlock() {
  if (parting_) {
    // An empty line shows the bars of the quotes it stands in, and no
    // list marker.
    std::string prefix;
    for (size_t i = 0, n = DrawnPrefixes(); i < n; ++i) prefix += prefixes_[i].rest;
    prefix = host::RTrim(prefix);
    CellLine cells;
    for (char b : prefix) cells.push_back(Cell{b, false, 0, 0, 0});
    book_.PutText(source_, cells.data(), cells.size(), 0, 0, "a Markdown line");
  }
  parting_ = false;
}

int16_t LineWriter::TakeTarget() {
  const int16_t id = target_;
  target_ = 0;
  return id;
}

void LineWriter::Line(const CellLine& content, Place block, bool kept) {
  int line = content.empty() ? 0 : content[0].line, column = content.empty() ? 0 : content[0].column;
  if (line == 0) {
    line = block.line;
    column = block.column;
  }
    if (kept && ShownWidth(content) > Room()) {
      // The first piece fills the room, the others the room behind the
      // mark; a link or keyword is not parted unless it is wider than that.
      const int room = Room();
      size_t begin = 0;
      bool first = true;
      while (begin < content.size()) {
        const int limit = first ? room : std::max(1, room - 2);
        // A piece ends at a blank or after a sign where one is in its
        // second half, so that words stay whole.
        size_t end = begin, unitStart = begin, lastBreak = 0;
        int shown = 0;
        while (end < content.size()) {
          const Cell& c = content[end];
          const bool mark = c.byte == bookformat::kKeywordStart || c.byte == bookformat::kKeywordEnd;
          if (!mark && shown == limit) break;
          if (c.inUnit && (end == begin || !content[end - 1].inUnit || content[end - 1].byte == bookformat::kLinkEnd))
            unitStart = end;
          shown += !mark;
          ++end;
          // Before a blank (the next piece shows it behind the mark), after a sign.
          if (!c.inUnit && shown * 2 >= limit) {
            if (c.byte == ' ' && end - 1 > begin) lastBreak = end - 1;
            else if (BreaksAfterSign(c.byte)) lastBreak = end;
          }
        }
        if (end < content.size() && content[end].inUnit && content[end - 1].inUnit &&
            content[end - 1].byte != bookformat::kLinkEnd && unitStart > begin)
          end = unitStart;
        else if (end < content.size() && lastBreak > begin)
          end = lastBreak;
        CellLine piece;
        if (!first) for (const char* m = kContinuation; *m; ++m) piece.push_back(Cell{*m, false, 0, line, column});
        piece.insert(piece.end(), content.begin() + static_cast<long>(begin), content.begin() + static_cast<long>(end));
        OneLine(piece, line, column, true, block);
        begin = end;
        first = false;
      }
      return;
    }
    OneLine(content, line, column, kept, block);
}

void LineWriter::OneLine(const CellLine& content, int line, int column, bool kept, Place block) {
  CellLine cells;
  for (size_t i = 0, drawn = DrawnPrefixes(); i < drawn; ++i) {
    Prefix& p = prefixes_[i];
    for (char b : p.used ? p.rest : p.first) cells.push_back(Cell{b, false, 0, line, column});
  }
  for (Prefix& p : prefixes_) p.used = true;
  cells.insert(cells.end(), content.begin(), content.end());
  while (!cells.empty() && IsBlankCell(cells.back())) cells.pop_back();
  // The builder would take a line beginning with # for a directive, the
  // reader one beginning with ↑ for a heading.
  if (!cells.empty() && CannotBeginTextLine(cells[0].byte)) cells.insert(cells.begin(), Cell{' ', false, 0, line, column});
  if (kept) FitKept(cells, line, column, block);
  int level = 0;
  int16_t id = 0;
  if (target_ && !cells.empty()) {
    level = bookformat::kHiddenHeadingLevel;
    id = TakeTarget();
  }
  book_.PutText(source_, cells.data(), cells.size(), level, id, "a Markdown line");
}

// A kept line within an object line's limits: links after the eighth lose
// their marks, and bytes after the 98th go, each with a warning.
void LineWriter::FitKept(CellLine& cells, int line, int column, Place block) {
  int links = 0;
  bool dropped = false;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].byte != bookformat::kLinkStart || ++links <= kMaxLinksPerLine) continue;
    size_t end = i + 1;
    while (end < cells.size() && cells[end].byte != bookformat::kLinkEnd) ++end;
    if (end < cells.size()) cells.erase(cells.begin() + static_cast<long>(end));
    cells.erase(cells.begin() + static_cast<long>(i));
    --i;
    dropped = true;
  }
  if (dropped)
    book_.Warn(source_, line, column, "a line holds at most 8 links; the others show as text", WarningKind::kLinkLimit);
  if (cells.size() <= static_cast<size_t>(kMaxLineBytes)) return;
  const size_t was = cells.size();
  cells.resize(kMaxLineBytes);
  // A link cut in two loses its start mark.
  for (size_t i = cells.size(); i-- > 0;) {
    if (cells[i].byte == bookformat::kLinkEnd) break;
    if (cells[i].byte == bookformat::kLinkStart) {
      cells.erase(cells.begin() + static_cast<long>(i));
      break;
    }
  }
  const int l = block.line ? block.line : line, c = block.line ? block.column : column;
  book_.Warn(source_, l, c,
             "the line is " + std::to_string(was) + " bytes long and an object line holds 98: the rest is cut",
             WarningKind::kCut);
}

void LineWriter::Fill(CellLine&& cells) {
  // A line that would begin with "#" gets a blank before it: a long word is
  // broken one column short, so that it fits even then.
  const int room = std::max(1, Room() - 1);
  if (HasLongWords(cells, room))
    filler_.AddLine(BreakLongWords(cells, room));
  else
    filler_.AddLine(std::move(cells));
  cells = CellLine();
  std::vector<Diagnostic> lost;  // none can arise: every word now fits
  filler_.Fill(Room(), lost, [&](const Cell* c, size_t count) { Line(CellLine(c, c + count), Place{}, false); });
  for (Diagnostic& d : lost) book_.Error(source_, d.line, d.column, d.message);
}

void LineWriter::Heading(CellLine& cells, int level, int16_t id, Place block) {
  if (!cells.empty() && cells[0].byte == '#') cells.insert(cells.begin(), Cell{' ', false, 0, block.line, block.column});
  BeginBlock();
  if (ShownWidth(cells) <= Room()) {
    FitKept(cells, block.line, block.column, block);
    book_.PutText(source_, cells.data(), cells.size(), level, id, "a heading");
    return;
  }
  std::vector<Diagnostic> none;
  std::vector<CellLine> lines = Reflow({BreakLongWords(cells, Room() - 1)}, Room(), none, false);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k == 0) {
      FitKept(lines[k], block.line, block.column, block);
      book_.PutText(source_, lines[k].data(), lines[k].size(), level, id, "a heading");
    } else {
      OneLine(lines[k], block.line, block.column, true, block);
    }
  }
}

}  // namespace zdkobj
