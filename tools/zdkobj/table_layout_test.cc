// Tables in the room of a line: drawn whole when they fit, wrapped inside
// narrower columns when not, a block per row when even that cannot fit.
#include "tools/zdkobj/table_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkobj {
namespace {

// With unit set, all the cells form one unit, blanks included, which is how a link is made here.
CellLine Cells(const std::string& text, bool unit = false) {
  CellLine c;
  for (char b : text) c.push_back(Cell{b, unit, 0, 1, 1});
  return c;
}

// The first row is the header and sets the number of columns, so rows must not be empty. An
// alignment of 0 draws the text at the left.
TableCells Table(const std::vector<std::vector<std::string>>& rows) {
  TableCells t;
  t.columns = static_cast<int>(rows[0].size());
  for (size_t r = 0; r < rows.size(); ++r) {
    t.rows.emplace_back();
    for (const std::string& cell : rows[r]) t.rows.back().push_back(Cells(cell));
    t.header.push_back(r == 0);
    t.rowLines.push_back(static_cast<int>(r) + 1);
  }
  t.align.assign(rows[0].size(), 0);
  return t;
}

std::vector<std::string> Texts(const std::vector<CellLine>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const CellLine& l : lines) out.push_back(CellBytes(l));
  return out;
}

// Box characters as letters, so that a case reads as a picture.
std::string Plain(std::string s) {
  for (char& c : s) {
    // Where char is signed, these bytes are negative and would match no case without the cast.
    switch (static_cast<unsigned char>(c)) {
      case 0xB3: c = '|'; break;
      // Single and double lines both become "-", so a picture does not show which of them was
      // drawn.
      case 0xC4: case 0xCD: c = '-'; break;
      case 0xDA: case 0xBF: case 0xC0: case 0xD9: case 0xC2: case 0xC1: case 0xC3: case 0xB4: case 0xC5:
      case 0xC6: case 0xB5: case 0xD8: c = '+'; break;
      default: break;
    }
  }
  return s;
}

std::vector<std::string> Picture(const TableCells& t, int room) {
  std::vector<std::string> out;
  for (const std::string& s : Texts(LayOutTable(t, room))) out.push_back(Plain(s));
  return out;
}

TEST(TableLayoutTest, ATableThatFitsIsDrawnWhole) {
  TableCells t = Table({{"Name", "Size"}, {"one", "1"}});
  // The table is 15 wide and fits in 20. The "1" gets the column's 3 spare blanks before it,
  // besides the usual one.
  t.align = {0, 'r'};
  EXPECT_EQ(Picture(t, 20), (std::vector<std::string>{"+------+------+", "| Name | Size |", "+------+------+",
                                                      "| one  |    1 |", "+------+------+"}));
}

TEST(TableLayoutTest, TheWidestColumnGivesWayAndItsTextWraps) {
  TableCells t = Table({{"Key", "What"}, {"a", "one two three four five"}, {"b", "six"}});
  // Drawn whole the table would take 33 columns. The cap that fits is 12, which gives 1 + 6 + 15 =
  // 22, and "one two three" with its 13 columns has to break.
  EXPECT_EQ(Picture(t, 22), (std::vector<std::string>{
                                "+-----+--------------+",
                                "| Key | What         |",
                                "+-----+--------------+",
                                "| a   | one two      |",
                                "|     | three four   |",
                                "|     | five         |",
                                "+-----+--------------+",
                                "| b   | six          |",
                                "+-----+--------------+",
                            }));
}

TEST(TableLayoutTest, ALinkIsNeverPartedAndALongWordIsBrokenOnlyPastFifteenColumns) {
  TableCells t = Table({{"A", "B"}, {"one two three four", ""}});
  // The literal is split because the "a" would otherwise be read as a further digit of the hex
  // escape.
  t.rows[1][1] = Cells("\x11" "a link text\x10", true);
  // The link is 13 wide and keeps all of it, so the first column gives way from 18 to 10: 1 + 13 +
  // 16 = 30.
  const std::vector<std::string> lines = Picture(t, 30);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "| one two    | \x11" "a link text\x10 |");
  EXPECT_EQ(lines[4], "| three four |               |");
  TableCells words = Table({{"A"}, {"abcdefghijklmnopqrstuvwxyz"}});
  // A room of 19 is the least that still gives a box here: 15 for the word and 4 for the bars and
  // blanks.
  EXPECT_EQ(Picture(words, 19),
            (std::vector<std::string>{"+-----------------+", "| A               |", "+-----------------+",
                                      "| abcdefghijklmno |", "| pqrstuvwxyz     |", "+-----------------+"}));
}

TEST(TableLayoutTest, ATableThatCannotFitIsABlockPerRowAndLosesNoCell) {
  TableCells t = Table({{"Browser", "Version", "Notes"}, {"Firefox", "115", "works well with the flag"},
                        {"Chrome", "", "needs nothing"}});
  // Each column needs at least 7, in all 1 + 3 * 10 = 31, far more than 18. The empty Version cell
  // of the last row gives no line.
  EXPECT_EQ(Picture(t, 18), (std::vector<std::string>{"Browser: Firefox", "Version: 115", "Notes: works well",
                                                      "  with the flag", "", "Browser: Chrome",
                                                      "Notes: needs", "  nothing"}));
}

}  // namespace
}  // namespace zdkobj
