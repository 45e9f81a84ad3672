#include "tools/zdkobj/byte_words.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace zdkobj {
namespace {

bool Printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// Every byte value at every place of a word whose other bytes are found by
// none of the tests (as plain text, and as all-high bytes): each test must
// say exactly what looking at the bytes one by one says.
TEST(ByteWords, EachTestOfAWordAgreesWithTheBytesOneByOne) {
  for (char filler : {'a', '~', ' '}) {
    for (int at = 0; at < 8; ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string bytes(8, filler);
        bytes[static_cast<size_t>(at)] = static_cast<char>(b);
        const uint64_t w = EightBytes(bytes.data());
        SCOPED_TRACE("byte " + std::to_string(b) + " at " + std::to_string(at));
        EXPECT_EQ(HasByteBelow(w, 0x20), b < 0x20);
        EXPECT_EQ(HasByte(w, 0x7F), b == 0x7F);
        EXPECT_EQ(HasByte(w, 0xF2), b == 0xF2);
        EXPECT_EQ(AllPrintableAscii(w), Printable(static_cast<unsigned char>(b)));
        EXPECT_EQ(AllAscii(bytes), b < 0x80);
      }
    }
  }
}

TEST(ByteWords, PrintableRunsEndWhereTheFirstOtherByteIs) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(random() % 40, 'x');
    for (char& c : bytes) c = static_cast<char>(random() % 8 == 0 ? random() % 256 : 0x20 + random() % 95);
    const size_t from = bytes.empty() ? 0 : random() % bytes.size();
    size_t expected = from;
    while (expected < bytes.size() && Printable(static_cast<unsigned char>(bytes[expected]))) ++expected;
    EXPECT_EQ(PrintableAsciiRunEnd(bytes, from), expected) << round;
  }
}

}  // namespace
}  // namespace zdkobj
