#include "common/printer.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace common {
namespace {

const std::string kEsc = "\x1B";
const std::string kCrLf = "\r\n";

const std::string kPrologue =
    "/Courier findfont 10 scalefont setfont     % select courier 10 point\r\n"
    "/vpos 750 def                                 % define top of page as vpos\r\n"
    "\r\n"
    "/newline\r\n"
    "{/vpos vpos 10 sub def                        % decrease vpos\r\n"
    " 20 vpos moveto } def                         % go to that line\r\n"
    "20 vpos moveto                                % vpos starts as 770\r\n";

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
  } cases[] = {{1, ""}, {2, kEsc + "F"}, {3, "\x12"}, {4, kEsc + "E"}, {5, kPrologue}, {0, ""}, {6, ""}, {-1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterStart(p, c.type); }), c.bytes) << c.type;
}

TEST_F(PrinterTest, LineSendsTypeAndBoldPrefixesThenTheLine) {
  struct Case {
    int type;
    bool bold;
    std::string bytes;
  } cases[] = {
      {1, false, "Hello\r\n"},
      {1, true, "Hello\r\n"},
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
      {1, "\r\n\r\n\r\n\r\n\r\n"},
      {2, "\x0C" + kEsc + "F"},
      {3, "\x0C"},
      {4, "\x0C"},
      {5, "showpage\r\n/vpos 750 def\r\n20 vpos moveto\r\n"},
      {7, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sent([&](host::PrinterDevice& p) { return PrinterEndPage(p, c.type); }), c.bytes) << c.type;
  EXPECT_EQ(Sent([](host::PrinterDevice& p) { return PrinterEndPage(p, 1); }).size(), 10u);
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
      {"\xDA\xC4\xC4\xBF", ".\\320\\320."},           // ┌──┐
      {"\xB3x\xB3", "\\174x\\174"},                    // │x│
      {"\xBE\xBF\xC5\xD9\xDA\xDB", "\xBE....\xDB"},    // 191-218 become dots, the neighbours stay
      {"\xFC\xFD\xFE\xFF", "\xFC   "},
      {"\x80\x82~", "\x80\x82~"},
  };
  for (const auto& c : cases) EXPECT_EQ(PostScriptEscape(c.line), c.escaped) << testing::PrintToString(c.line);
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
    printers.push_back(std::make_unique<host::PrinterDevice>("|exit 1"));
    PrinterStart(*printers.back(), type);
    PrinterLine(*printers.back(), "first", type, false);  // may still fit into the pipe
  }
  usleep(200 * 1000);  // every command has ended by now
  for (int type = 1; type <= 5; ++type) {
    host::PrinterDevice& printer = *printers[static_cast<size_t>(type - 1)];
    EXPECT_EQ(PrinterLine(printer, "second", type, true), 1) << type;
    EXPECT_EQ(PrinterEndPage(printer, type), 1) << type;
    EXPECT_FALSE(printer.EndJob()) << type;
  }
}

}  // namespace
}  // namespace common
