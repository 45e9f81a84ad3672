#include "host/byte_words.h"

#include <random>
#include <utility>
#include <string>

#include <gtest/gtest.h>

namespace host {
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

// Every byte below 0x80 at every place of random words: the mask has the
// high bit of exactly the bytes strictly between the bounds.
TEST(ByteWords, BytesBetweenMarksExactlyTheBytesBetween) {
  const std::pair<unsigned, unsigned> bounds[] = {{0, 0x20}, {0x21, 0x2F}, {'a' - 1, 'z' + 1}, {0x7E, 0x80}, {0x40, 0x41}};
  std::mt19937 random(11);
  for (int round = 0; round < 64; ++round) {
    std::string bytes(8, ' ');
    for (char& c : bytes) c = static_cast<char>(random() % 0x80);
    for (int at = 0; at < 8; ++at) {
      for (int b = 0; b < 0x80; ++b) {
        bytes[static_cast<size_t>(at)] = static_cast<char>(b);
        const uint64_t w = EightBytes(bytes.data());
        for (const auto& [low, high] : bounds) {
          // The marks laid out as the bytes are, so that the machine's byte
          // order does not matter.
          char marks[8];
          for (size_t i = 0; i < 8; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            marks[i] = static_cast<char>(c > low && c < high ? 0x80 : 0);
          }
          const uint64_t expected = EightBytes(marks);
          EXPECT_EQ(BytesBetween(w, low, high), expected) << "byte " << b << " at " << at << " in (" << low << ", " << high << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace host
