/*
 * Draws a table as box lines, or as one labelled block per row when the boxes cannot fit.
 * ColumnWidths settles the form: an empty list of widths sends LayOutTable to Blocks, otherwise
 * Boxed draws the columns. The widths count text alone; TotalWidth and Border each add the bars
 * and blanks around it, so the two must agree. Both forms wrap their text through Wrapped.
 */
#include "tools/zdkobj/table_layout.h"

#include <algorithm>
#include <string>

#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

constexpr int kLongestUnbrokenWord = 15;

void Append(CellLine& out, std::string_view bytes, int line, int column) {
  for (char b : bytes) out.push_back(Cell{b, false, 0, line, column});
}

void AppendRun(CellLine& out, char byte, int count, int line, int column) {
  for (int i = 0; i < count; ++i) out.push_back(Cell{byte, false, 0, line, column});
}

// The shown width of the widest word of a cell, and of its widest unit (a
// link or keyword, which never breaks).
void Words(const CellLine& cells, int& longestWord, int& longestUnit) {
  longestWord = longestUnit = 0;
  int word = 0, unit = 0;
  for (const Cell& c : cells) {
    if (c.byte == ' ' && !c.inUnit) {
      word = 0;
      unit = 0;
      continue;
    }
    ++word;
    // Units that touch are counted as one. For "(", a link of 6 cells and ")", the word is 8 and
    // the unit 6.
    unit = c.inUnit ? unit + 1 : 0;
    longestWord = std::max(longestWord, word);
    longestUnit = std::max(longestUnit, unit);
  }
}

std::vector<CellLine> Wrapped(const CellLine& cells, int width) {
  if (cells.empty()) return {};
  std::vector<Diagnostic> none;  // every word fits once broken
  // Words are not bound, since a bar or an indent stands before continued text and a "#" there
  // does not begin the object line.
  return Reflow({BreakLongWords(cells, width)}, width, none, false);
}

// Each column takes its text, two blanks and a bar, and one more bar closes the line: widths 4 and
// 4 give 1 + 7 + 7 = 15.
int TotalWidth(const std::vector<int>& widths) {
  int total = 1;
  for (int w : widths) total += w + 3;
  return total;
}

// The column widths within room, or none when the table cannot fit.
std::vector<int> ColumnWidths(const TableCells& t, int room, bool& fitsWhole) {
  const size_t columns = static_cast<size_t>(t.columns);
  std::vector<int> natural(columns, 1), least(columns, 1);
  for (const auto& row : t.rows)
    for (size_t c = 0; c < columns; ++c) {
      int word = 0, unit = 0;
      Words(row[c], word, unit);
      natural[c] = std::max(natural[c], ShownWidth(row[c]));
      // A plain word asks for at most 15 columns, a unit for its full width: a word of 26 letters
      // needs 15, a link of 20 cells needs 20.
      least[c] = std::max({least[c], std::min(word, kLongestUnbrokenWord), unit});
    }
  fitsWhole = TotalWidth(natural) <= room;
  if (fitsWhole) return natural;
  if (TotalWidth(least) > room) return {};
  // The widest columns give way first: every column is held to a cap, the
  // largest cap that fits, then the room left goes one column each to those
  // the cap held back.
  auto capped = [&](int cap) {
    std::vector<int> w(columns);
    for (size_t c = 0; c < columns; ++c) w[c] = std::max(least[c], std::min(natural[c], cap));
    return w;
  };
  // A cap of 1 gives the least widths, which are known to fit by now, so low is a cap that fits
  // from the start.
  int low = 1, high = *std::max_element(natural.begin(), natural.end());
  while (low < high) {
    // Rounded up so that low moves on: with low 4 and high 5, rounding down would try 4 again
    // without end.
    const int mid = low + (high - low + 1) / 2;
    if (TotalWidth(capped(mid)) <= room)
      low = mid;
    else
      high = mid - 1;
  }
  std::vector<int> widths = capped(low);
  // Natural widths 10 and 10 in a room of 22 get the cap 7, a total of 21; the column left over
  // makes them 8 and 7.
  int left = room - TotalWidth(widths);
  for (size_t c = 0; c < columns && left > 0; ++c)
    if (widths[c] < natural[c]) {
      ++widths[c];
      --left;
    }
  return widths;
}

// The four marks are the left end, the fill, the join between columns and the right end. The fill
// is two longer than the column, for the blanks beside the text.
void Border(std::vector<CellLine>& out, const std::vector<int>& widths, const char* marks, int line, int column) {
  CellLine cells;
  Append(cells, std::string_view(marks, 1), line, column);
  for (size_t c = 0; c < widths.size(); ++c) {
    AppendRun(cells, marks[1], widths[c] + 2, line, column);
    Append(cells, std::string_view(marks + (c + 1 < widths.size() ? 2 : 3), 1), line, column);
  }
  out.push_back(std::move(cells));
}

// A row is as high as its tallest cell, and at least one line. The header list must have an entry
// for every row; rowLines and align may be shorter.
void Boxed(const TableCells& t, const std::vector<int>& widths, bool whole, std::vector<CellLine>& out) {
  const size_t columns = widths.size();
  Border(out, widths, "\xDA\xC4\xC2\xBF", t.line, t.column);
  for (size_t r = 0; r < t.rows.size(); ++r) {
    const int rowLine = r < t.rowLines.size() ? t.rowLines[r] : t.line;
    std::vector<std::vector<CellLine>> lines(columns);
    size_t height = 1;
    for (size_t c = 0; c < columns; ++c) {
      if (whole)
        lines[c] = {t.rows[r][c]};
      else
        lines[c] = Wrapped(t.rows[r][c], widths[c]);
      height = std::max(height, lines[c].size());
    }
    if (!whole && r > 0 && !t.header[r - 1]) Border(out, widths, "\xC3\xC4\xC5\xB4", rowLine, 1);
    for (size_t k = 0; k < height; ++k) {
      CellLine cells;
      Append(cells, "\xB3", rowLine, 1);
      for (size_t c = 0; c < columns; ++c) {
        static const CellLine kEmpty;
        const CellLine& content = k < lines[c].size() ? lines[c][k] : kEmpty;
        // Padding goes by shown columns, not bytes, so that the bars line up. A pad of 5 around
        // centred text is split 2 before and 3 after.
        const int pad = widths[c] - ShownWidth(content);
        const char a = c < t.align.size() ? t.align[c] : '\0';
        const int before = a == 'r' ? pad : a == 'c' ? pad / 2 : 0;
        AppendRun(cells, ' ', before + 1, rowLine, 1);
        cells.insert(cells.end(), content.begin(), content.end());
        AppendRun(cells, ' ', pad - before + 1, rowLine, 1);
        Append(cells, "\xB3", rowLine, 1);
      }
      out.push_back(std::move(cells));
    }
    if (t.header[r]) Border(out, widths, "\xC6\xCD\xD8\xB5", t.line, t.column);
  }
  Border(out, widths, "\xC0\xC4\xC1\xD9", t.line, t.column);
}

// One block per row: "Header: value" for each cell that holds text, a
// value that wraps indented by two, an empty line between the rows.
void Blocks(const TableCells& t, int room, std::vector<CellLine>& out) {
  // Labels come from the first header row alone; a later header row is written as a block like the
  // others.
  const std::vector<CellLine>* labels = nullptr;
  size_t labelRow = t.rows.size();
  for (size_t r = 0; r < t.rows.size(); ++r)
    if (t.header[r]) {
      labels = &t.rows[r];
      labelRow = r;
      break;
    }
  bool first = true;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    if (r == labelRow) continue;
    const int rowLine = r < t.rowLines.size() ? t.rowLines[r] : t.line;
    if (!first) out.emplace_back();
    first = false;
    for (size_t c = 0; c < static_cast<size_t>(t.columns); ++c) {
      const CellLine& value = t.rows[r][c];
      if (value.empty()) continue;
      CellLine cells;
      if (labels && !(*labels)[c].empty()) {
        cells = (*labels)[c];
      } else {
        Append(cells, "Column " + std::to_string(c + 1), rowLine, 1);
      }
      Append(cells, ": ", rowLine, 1);
      cells.insert(cells.end(), value.begin(), value.end());
      // The first line takes the room, the others the room behind two blanks.
      std::vector<CellLine> lines = Wrapped(cells, room);
      if (lines.empty()) continue;
      out.push_back(std::move(lines[0]));
      // What follows the first line is joined and wrapped again, two columns narrower to leave
      // room for the indent. In a room of 18, "Notes: works well with the flag" leaves "with the
      // flag" for this pass.
      CellLine rest;
      for (size_t k = 1; k < lines.size(); ++k) {
        if (!rest.empty()) rest.push_back(Cell{' ', false, 0, rowLine, 1});
        rest.insert(rest.end(), lines[k].begin(), lines[k].end());
      }
      for (CellLine& l : Wrapped(rest, std::max(1, room - 2))) {
        CellLine indented;
        AppendRun(indented, ' ', 2, rowLine, 1);
        indented.insert(indented.end(), l.begin(), l.end());
        out.push_back(std::move(indented));
      }
    }
  }
}

}  // namespace

std::vector<CellLine> LayOutTable(const TableCells& table, int room) {
  std::vector<CellLine> out;
  bool whole = false;
  std::vector<int> widths = ColumnWidths(table, room, whole);
  if (widths.empty())
    Blocks(table, room, out);
  else
    Boxed(table, widths, whole, out);
  return out;
}

}  // namespace zdkobj
