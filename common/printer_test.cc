#include "common/printer.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/printer_postscript.h"
#include "host/codepage437.h"
#include "tests/support/ghostscript.h"
#include "tests/support/temp_directory.h"
#include "tests/support/wait_until.h"

namespace common {
namespace {

const std::string kEsc = "\x1B";
const std::string kCrLf = "\r\n";

// What follows the code page 437 prologue.
const std::string kPageSetup =
    "/Courier findfont 10 scalefont setfont     % select courier 10 point\r\n"
    "/vpos 750 def                                 % define top of page as vpos\r\n"
    "\r\n"
    "/newline\r\n"
    "{/vpos vpos 10 sub def                        % decrease vpos\r\n"
    " 20 vpos moveto } def                         % go to that line\r\n"
    "20 vpos moveto                                % vpos starts as 770\r\n";

std::string Prologue() {
  std::string bytes;
  for (const std::string& line : PostScriptPrologue()) bytes += line + kCrLf;
  return bytes + kPageSetup;
}

// A whole PostScript job of the given lines on one page.
std::string PostScriptJob(const std::vector<std::string>& lines, bool bold = false) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  host::PrinterDevice printer(dir.Path("job.ps"));
  printer.SetWidth(132);
  int result = PrinterStart(printer, kPostScriptPrinter);
  for (const std::string& line : lines) result |= PrinterLine(printer, line, kPostScriptPrinter, bold);
  result |= PrinterEndPage(printer, kPostScriptPrinter);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(printer.EndJob());
  return dir.Read("job.ps");
}

// A printer that is a file: what each call sent is what the file holds.
class PrinterTest : public testing::Test {
 protected:
  // The bytes a call sends on a fresh device of width 132.
  template <typename F>
  std::string Sent(F call, int expectedResult = 0) {
    std::string file = "job" + std::to_string(jobs_++);
    host::PrinterDevice printer(dir_.Path(file));
    printer.SetWidth(132);
    EXPECT_EQ(call(printer), expectedResult);
    EXPECT_TRUE(printer.EndJob());
    return dir_.Read(file);
  }
  test_support::TempDirectory dir_{test_support::TempDirectory::kStay};
  int jobs_ = 0;
};

TEST_F(PrinterTest, StartSendsEachTypesOpening) {
  struct Case {
    int type;
    std::string bytes;
  } cases[] = {{1, ""},
               {2, kEsc + "F" + kEsc + "t\x01"},  // the graphics character table
               {3, "\x12"},
               {4, kEsc + "E" + kEsc + "(10U"},     // the PC-8 symbol set
               {5, Prologue()},
               {0, ""},
               {6, ""},
               {-1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterStart(p, c.type); }), c.bytes) << c.type;
}

TEST_F(PrinterTest, LineSendsTypeAndBoldPrefixesThenTheLine) {
  struct Case {
    int type;
    bool bold;
    std::string bytes;
  } cases[] = {
      {1, false, "Hello\n"},
      {1, true, "Hello\n"},
      {2, true, kEsc + "EHello\r\n"},
      {2, false, kEsc + "FHello\r\n"},
      {3, true, kEsc + "EHello\r\n"},
      {3, false, kEsc + "FHello\r\n"},
      {4, true, kEsc + "(s3BHello\r\n"},
      {4, false, kEsc + "(s0BHello\r\n"},
      {5, false, "/Courier findfont 10 scalefont setfont\r\n(     Hello) show\r\nnewline\r\n"},
      {5, true, "/Courier-Bold findfont 10 scalefont setfont\r\n(     Hello) show\r\nnewline\r\n"},
      {9, true, "Hello\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterLine(p, "Hello", c.type, c.bold); }), c.bytes)
        << c.type << " " << c.bold;
}

TEST_F(PrinterTest, EndPageSendsEachTypesPageEnd) {
  struct Case {
    int type;
    std::string bytes;
  } cases[] = {
      {1, "\x0C"},
      {2, "\x0C" + kEsc + "F"},
      {3, "\x0C"},
      {4, "\x0C"},
      {5, "showpage\r\n/vpos 750 def\r\n20 vpos moveto\r\n"},
      {7, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterEndPage(p, c.type); }), c.bytes) << c.type;
}

// The Generic type is the text a spooler's filter reads: UTF-8, the line
// whole however wide its bytes are.
TEST_F(PrinterTest, GenericLinesAreUtf8) {
  const std::string accents = "Caf\x82 \xC9\xCD\xBB " + std::string(80, '\x82');
  std::string expected = "Café ╔═╗ ";
  for (int i = 0; i < 80; ++i) expected += "é";
  EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterLine(p, accents, 1, false); }), expected + "\n");
}

TEST_F(PrinterTest, ControlBytesOfTheTextPrintAsBlanksOnEveryPrinter) {
  const std::string line = std::string("a\x1B (b\x18" "c\x7F\x00\td\r\n\x0C", 14) + "\xC9\xCD";
  const std::string blanked = "a  (b c   d   \xC9\xCD";
  struct Case {
    int type;
    std::string bytes;
  } cases[] = {
      // Behind a plain text printer stands whatever the spooler feeds, often
      // a printer that takes escape sequences after all (PJL, PCL).
      {1, "a  (b c   d   ╔═\n"},
      {9, blanked + kCrLf},
      {2, kEsc + "F" + blanked + kCrLf},
      {3, kEsc + "F" + blanked + kCrLf},
      {4, kEsc + "(s0B" + blanked + kCrLf},
      {5,
       "/Courier findfont 10 scalefont setfont\r\n(     a  \\050b c\x7F  d   \xC9\xCD) show\r\n"
       "newline\r\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterLine(p, line, c.type, false); }), c.bytes)
        << c.type;
}

TEST(PrinterPostScript, TheJobBeginsWithItsHeaderAndIsSevenBitText) {
  const std::string prologue = Prologue();
  const std::string header = "%!PS-Adobe-3.0\r\n%%EndComments\r\n";
  EXPECT_EQ(prologue.substr(0, header.size()), header);
  EXPECT_EQ(prologue.substr(prologue.size() - kPageSetup.size()), kPageSetup);
  for (unsigned char c : prologue) EXPECT_LT(c, 128) << "a byte of the prologue is not 7-bit";
  for (const std::string& line : PostScriptPrologue()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_LE(line.size(), 255u) << line;  // the longest line a PostScript reader must take
  }
}

TEST(PrinterPostScript, EscapingTable) {
  struct Case {
    std::string line;
    std::string escaped;
  } cases[] = {
      {"a(b)", "a\\050b\\051"},
      {"\\/", "\\134\\057"},
      {"a\tb\x0C" "c", "a b c"},
      {std::string("\x00\x01 \x20!", 5), "    !"},
      {"\xDA\xC4\xC4\xBF", "\xDA\xC4\xC4\xBF"},  // ┌──┐: the prologue draws them
      {"\xB0\xB3\xBA\xBB\xBC\xDF", "\xB0\xB3\xBA\xBB\xBC\xDF"},
      {"\xFC\xFD\xFE\xFF", "\xFC   "},
      {"\x7F\x80\x82~", "\x7F\x80\x82~"},
  };
  for (const auto& c : cases) EXPECT_EQ(PostScriptEscape(c.line), c.escaped) << testing::PrintToString(c.line);
}

// Every byte of code page 437 prints as its own character, or as a blank
// where the printer has no glyph for it (never as another character): the
// job as Ghostscript reads it back, bold and normal lines alike.
TEST(PrinterPostScript, EveryBytePrintsAsItselfOrABlank) {
  std::vector<std::string> lines;
  std::string expected;
  for (int row = 0; row < 16; ++row) {
    std::string line, text;
    for (int col = 0; col < 16; ++col) {
      const unsigned char byte = static_cast<unsigned char>(row * 16 + col);
      line += '|';
      line += static_cast<char>(byte);
      text += '|';
      char32_t shown = host::Cp437ToUnicode(byte);
      if (byte <= 32 || byte == 127 || byte >= 253) shown = U' ';  // blanked by the escaping
      if (byte == 158 || byte == 169 || byte == 252) shown = U' ';  // ₧ ⌐ ⁿ: no glyph
      if (byte == 249) shown = U'\u00B7';                            // ∙ as the middle dot
      if (byte == 234) shown = U'\u2126';  // Symbol's Omega, read back as the ohm sign
      host::AppendUtf8(text, shown);
    }
    lines.push_back(line + "|");
    expected += text + "|\n";
  }
  for (bool bold : {false, true}) {
    test_support::PostScriptPages text = test_support::PostScriptText(PostScriptJob(lines, bold));
    ASSERT_TRUE(text.rendered) << text.log;
    ASSERT_EQ(text.pages.size(), 1u);
    EXPECT_EQ(text.pages[0], expected) << "bold " << bold;
  }
}

// A frame drawn from box characters joins up on paper: its lines run
// unbroken across the cells and from one printed line to the next, and
// the inside stays white.  Rendered at 5 pixels to the point.
TEST(PrinterPostScript, AFramePrintsAsJoinedLines) {
  const std::string job = PostScriptJob({"\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"});
  test_support::PostScriptPages pictures = test_support::RenderPostScript(
      job, "pgmraw", "-r360 -dDEVICEWIDTHPOINTS=100 -dDEVICEHEIGHTPOINTS=792 -dFIXEDMEDIA");
  ASSERT_TRUE(pictures.rendered) << pictures.log;
  ASSERT_EQ(pictures.pages.size(), 1u);
  // A binary PGM: "P5", a comment, width and height, 255, one byte a pixel.
  const std::string& pgm = pictures.pages[0];
  const std::string size = "\n500 3960\n255\n";
  const size_t pixels = pgm.find(size);
  ASSERT_EQ(pgm.substr(0, 3), "P5\n");
  ASSERT_NE(pixels, std::string::npos);
  ASSERT_EQ(pgm.size(), pixels + size.size() + 500 * 3960);
  auto dark = [&](double xPoints, double yPoints) {
    // y counts up from the bottom of the page.
    size_t x = static_cast<size_t>(xPoints * 5), y = static_cast<size_t>((792 - yPoints) * 5);
    return static_cast<unsigned char>(pgm[pixels + size.size() + y * 500 + x]) < 128;
  };
  // Cell n of a line spans 20 + 6n ... 26 + 6n points (the five blanks
  // first); the lines run 2.5 points above each baseline, 750, 740, 730.
  const double left = 20 + 5 * 6 + 3, right = left + 3 * 6;
  for (double x = left; x <= right; x += 0.2) {
    EXPECT_TRUE(dark(x, 752.5)) << "top line at " << x;
    EXPECT_TRUE(dark(x, 732.5)) << "bottom line at " << x;
  }
  for (double y = 732.5; y <= 752.5; y += 0.2) {
    EXPECT_TRUE(dark(left, y)) << "left line at " << y;
    EXPECT_TRUE(dark(right, y)) << "right line at " << y;
  }
  for (double x = left + 1; x <= right - 1; x += 0.2)
    for (double y = 733.5; y <= 751.5; y += 0.2) ASSERT_FALSE(dark(x, y)) << x << " " << y;
}

TEST_F(PrinterTest, PostScriptLinesAreNeverBrokenButTextLinesAre) {
  std::string wide(200, 'w');
  std::string ps = Sent([&](host::PrinterDevice& p) { return PrinterLine(p, wide + "(x)", 5, false); });
  EXPECT_EQ(ps, "/Courier findfont 10 scalefont setfont\r\n(     " + wide + "\\050x\\051) show\r\nnewline\r\n");
  std::string text = Sent([&](host::PrinterDevice& p) { return PrinterLine(p, wide, 4, true); });
  EXPECT_EQ(text, kEsc + "(s3B" + std::string(132, 'w') + kCrLf + std::string(68, 'w') + kCrLf);
}

TEST_F(PrinterTest, APrinterThatCannotBeOpenedGivesOneWheneverBytesAreSent) {
  struct Case {
    int type;
    int start, line, endPage;
  } cases[] = {{1, 0, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}, {5, 1, 1, 1}, {8, 0, 1, 0}};
  for (const auto& c : cases) {
    host::PrinterDevice printer(dir_.Path("nodir/LPT1"));
    EXPECT_EQ(PrinterStart(printer, c.type), c.start) << c.type;
    EXPECT_EQ(PrinterLine(printer, "text", c.type, false), c.line) << c.type;
    EXPECT_EQ(PrinterEndPage(printer, c.type), c.endPage) << c.type;
    EXPECT_FALSE(printer.EndJob()) << c.type;
  }
}

TEST_F(PrinterTest, AFailingCommandGivesOne) {
  std::vector<std::unique_ptr<host::PrinterDevice>> printers;
  for (int type = 1; type <= 5; ++type) {
    // The command stops reading, says so, and fails.
    const std::string closed = dir_.Path("closed" + std::to_string(type));
    printers.push_back(
        std::make_unique<host::PrinterDevice>("|exec 0<&-; : > '" + closed + "'; exit 1"));
    PrinterStart(*printers.back(), type);
    PrinterLine(*printers.back(), "first", type, false);  // may still fit into the pipe
    ASSERT_TRUE(test_support::WaitForFile(closed)) << type;
  }
  for (int type = 1; type <= 5; ++type) {
    host::PrinterDevice& printer = *printers[static_cast<size_t>(type - 1)];
    EXPECT_EQ(PrinterLine(printer, "second", type, true), 1) << type;
    EXPECT_EQ(PrinterEndPage(printer, type), 1) << type;
    EXPECT_FALSE(printer.EndJob()) << type;
  }
}

}  // namespace
}  // namespace common
