#include "host/console_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ConsoleSafeText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text\nnext line\n", "plain text\nnext line\n"},
      // The title (OSC 0), the clipboard (OSC 52) and a cleared screen.
      {"a\x1b]0;owned\x07z", "a\\x1B]0;owned\\x07z"},
      {"\x1b]52;c;ZWNobyBoaQ==\x1b\\", "\\x1B]52;c;ZWNobyBoaQ==\\x1B\\"},
      {"\x1b[2J\x1b[8m", "\\x1B[2J\\x1B[8m"},
      {"tab\there\rcr\bbs\x7f", "tab\\x09here\\x0Dcr\\x08bs\\x7F"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      // C1 controls as UTF-8 (CSI, OSC, ST) and as single bytes.
      {"\xc2\x9b" "2J \xc2\x9d" "0;t\xc2\x9c", "\\u009B2J \\u009D0;t\\u009C"},
      {"\x9b" "2J", "\\x9B2J"},
      // Letters and symbols of every script pass, the last C1 neighbours too.
      {"\xc2\xa0\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x93\x96 \xce\xb1", "\xc2\xa0\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x93\x96 \xce\xb1"},
      // Malformed UTF-8: each byte that is not part of a character.
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xc3", "\\xC3"},                         // cut short at the end
      {"\xc3(", "\\xC3("},                       // cut short before ASCII
      {"\xc0\xaf", "\\xC0\\xAF"},                // overlong
      {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},       // overlong, three bytes
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},       // a surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xe2\x94", "\\xE2\\x94"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleSafeText(c.in), c.out) << c.in;
}

TEST(ConsoleSafeText, NoByteOfItsOutputIsAControlButTheLineEnd) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  for (int b = 0x80; b < 0xA0; ++b) every += std::string{'\xc2', static_cast<char>(b)};
  const std::string out = ConsoleSafeText(every);
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " at " << i;
  }
}

}  // namespace
}  // namespace host
