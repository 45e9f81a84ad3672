/*
 * Feeds short hand-written streams, and one long generated one, through the decoder and compares
 * the lines that come back. DecodeLines does the work for the tests: it puts the stream into a
 * memory source and collects a fixed number of lines. One decoder serves all lines of a call, so a
 * run carried over a line end shows up in the next string.
 */
#include "viewer/scan_line_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace viewer {
namespace {

std::vector<std::string> DecodeLines(const std::string& body, size_t lineBytes, int lines,
                                     std::vector<bool>* whole = nullptr) {
  PcxInput input(MemorySource(body));
  input.Seek(0);
  ScanLineDecoder decoder(input, lineBytes);
  std::vector<std::string> out;
  for (int i = 0; i < lines; ++i) {
    // The filler makes a byte that the decoder failed to write show up in the comparison.
    std::string line(lineBytes, '?');
    bool ok = decoder.DecodeLine(reinterpret_cast<uint8_t*>(line.data()));
    if (whole) whole->push_back(ok);
    out.push_back(line);
  }
  return out;
}

TEST(ScanLineDecoder, StoresLiteralsAndRuns) {
  EXPECT_EQ(DecodeLines("\x01\xC3\x07\x02", 5, 1)[0], std::string("\x01\x07\x07\x07\x02"));
  // A count of 0xC0 stores nothing; a byte of 0xC0 or more comes as a run of one.
  EXPECT_EQ(DecodeLines(std::string("\xC0\x09\xC1\xC5\x03", 5), 2, 1)[0], std::string("\xC5\x03"));
}

TEST(ScanLineDecoder, CarriesTheRestOfARunIntoTheNextLine) {
  // 0xC5 is a run of five: four bytes fill the first line and one opens the second.
  auto lines = DecodeLines("\xC5\x0A\x01\x02\x03", 4, 2);
  EXPECT_EQ(lines[0], std::string(4, '\x0A'));
  EXPECT_EQ(lines[1], std::string("\x0A\x01\x02\x03"));
  // A run of 63 over lines of 10 bytes fills six lines and three bytes of the seventh.
  lines = DecodeLines("\xFF\x05\x01\x02\x03\x04\x05\x06\x07", 10, 7);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i], std::string(10, '\x05')) << i;
  EXPECT_EQ(lines[6], std::string("\x05\x05\x05\x01\x02\x03\x04\x05\x06\x07"));
}

TEST(ScanLineDecoder, AnEarlyEndLeavesZerosNotStaleBytes) {
  std::vector<bool> whole;
  auto lines = DecodeLines("\x01\x02\x03\x04\x05\x06\xC9", 4, 3, &whole);
  EXPECT_EQ(lines[0], std::string("\x01\x02\x03\x04"));
  EXPECT_EQ(lines[1], std::string("\x05\x06\x00\x00", 4)) << "the run's value byte is missing";
  EXPECT_EQ(lines[2], std::string(4, '\0'));
  EXPECT_EQ(whole, (std::vector<bool>{true, false, false}));
}

TEST(ScanLineDecoder, ReadsAcrossInputBlocks) {
  std::string body;
  // Values stay below 150, under 0xC0 (192), so every byte is a literal and the joined lines must
  // equal the input.
  for (int i = 0; i < 10000; ++i) body += static_cast<char>(i % 150);
  auto lines = DecodeLines(body, 1000, 10);
  std::string joined;
  for (auto& l : lines) joined += l;
  EXPECT_EQ(joined, body);
}

}  // namespace
}  // namespace viewer
