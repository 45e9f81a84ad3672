/*
 * Checks that the byte-to-glyph table and its reverse agree, first byte by byte and then through
 * whole UTF-8 strings, and that text with no matching byte is refused with its offset.
 */
#include "host/codepage437.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Codepage437, EveryByteComesBackFromItsGlyph) {
  // Starts at 1 because byte 0 shares the blank's glyph and cannot come back as itself.
  for (int b = 1; b < 256; ++b) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(b)));
    // An assertion, since reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, b) << "byte " << b;
  }
  // 0x00 is shown as a blank, which reads back as the blank.
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(*UnicodeToCp437(Cp437ToUnicode(0x00)), 0x20);
}

TEST(Codepage437, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(all), back));
  EXPECT_EQ(back, all);
}

TEST(Codepage437, ControlRangeShowsThePcGlyphs) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {0x10, "\u25BA"}, {0x11, "\u25C4"}, {0x18, "\u2191"}, {0x19, "\u2193"}, {0x04, "\u2666"},
      {0x7F, "\u2302"}, {0xB3, "\u2502"}, {0xC4, "\u2500"}, {0xDB, "\u2588"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
}

TEST(Codepage437, TypedTextWithoutACodePage437ByteIsRefused) {
  std::string out;
  size_t bad = 99;
  EXPECT_FALSE(Utf8ToCp437("ab\u20ACc", out, &bad));  // the euro sign
  // The offset counts bytes from 0: "a" and "b" take one each, so the refused character starts at
  // 2.
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());
  // Malformed and overlong input is refused, never turned into a byte.
  EXPECT_FALSE(Utf8ToCp437("\xC0\x80", out, &bad));
  // Two bytes of a three-byte sequence, cut off before its end.
  EXPECT_FALSE(Utf8ToCp437("\xE2\x94", out, &bad));
  EXPECT_FALSE(Utf8ToCp437("\xFF", out, &bad));
  ASSERT_TRUE(Utf8ToCp437("\u00E9t\u00E9 \u2500", out));
  EXPECT_EQ(out, "\x82t\x82 \xC4");
}

}  // namespace
}  // namespace host
