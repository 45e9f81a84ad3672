#include "host/terminal_look.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <utility>

#include "host/codepage437.h"

namespace host {
namespace {

TEST(AsciiStandIn, ShouldGiveEveryGlyphAVisibleAsciiCharacter) {
  struct Case {
    unsigned char byte;
    char ascii;
  };
  const Case cases[] = {
      // Frames, single and double.
      {0xDA, '+'}, {0xC4, '-'}, {0xBF, '+'}, {0xB3, '|'}, {0xC0, '+'}, {0xD9, '+'},
      {0xC3, '+'}, {0xB4, '+'}, {0xC9, '+'}, {0xCD, '-'}, {0xBB, '+'}, {0xBA, '|'},
      {0xC8, '+'}, {0xBC, '+'},
      // The link marks and the arrows.
      {0x11, '<'}, {0x10, '>'}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},
      {0x1E, '^'}, {0x1F, 'v'},
      // Shades and blocks.
      {0xB0, '#'}, {0xB1, '#'}, {0xB2, '#'}, {0xDB, '#'},
      // The focused button's brackets differ from a button's < >; the
      // chosen radio option.
      {0xAE, '['}, {0xAF, ']'}, {0x04, '*'},
      // Accented letters as their base letters; others by their look.
      {0x80, 'C'}, {0x82, 'e'}, {0x8E, 'A'}, {0x90, 'E'}, {0x94, 'o'}, {0x9A, 'U'},
      {0xA4, 'n'}, {0xA5, 'N'}, {0xE1, 'B'}, {0x9C, 'L'}, {0xF8, 'o'}, {0xF1, '+'},
      {0x7F, '^'},
      // ASCII is itself; the blanks stay blank.
      {'A', 'A'}, {'~', '~'}, {' ', ' '}, {0x00, ' '}, {0xFF, ' '},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiStandIn(c.byte), c.ascii) << std::hex << int(c.byte);
  for (int b = 0; b < 256; ++b) {
    const char ascii = AsciiStandIn(static_cast<unsigned char>(b));
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(ascii))) << b;
    // Nothing that shows a glyph is blank.
    const bool blank = Cp437ToUnicode(static_cast<unsigned char>(b)) == U' ' || b == 0xFF;
    EXPECT_EQ(ascii == ' ', blank) << b;
  }
}

TEST(TerminalLook, ShouldTellUtf8LocalesAndColourDepths) {
  EXPECT_TRUE(CodesetIsUtf8("UTF-8"));
  EXPECT_TRUE(CodesetIsUtf8("utf8"));
  EXPECT_FALSE(CodesetIsUtf8("ANSI_X3.4-1968"));  // C and POSIX
  EXPECT_FALSE(CodesetIsUtf8("ISO-8859-1"));
  EXPECT_EQ(ChooseColourDepth(256, 65536, ""), ColourDepth::k256);
  EXPECT_EQ(ChooseColourDepth(16, 256, ""), ColourDepth::kSixteen);
  EXPECT_EQ(ChooseColourDepth(8, 64, ""), ColourDepth::kEight);
  EXPECT_EQ(ChooseColourDepth(0, 0, ""), ColourDepth::kNone);  // vt100
  EXPECT_EQ(ChooseColourDepth(256, 65536, "1"), ColourDepth::kNone);
  EXPECT_EQ(ChooseColourDepth(256, 65536, "no"), ColourDepth::kNone);
}

CellShow Show(unsigned char byte, int fore, int back, ColourDepth depth, bool link = false,
              bool unicode = true) {
  return ShowCell(ScreenCell{byte, MakeAttribute(fore, back)}, link, TerminalLook{unicode, depth});
}

TEST(ShowCell, ShouldShowEveryPartOfTheScreenApartWithoutColours) {
  const ColourDepth none = ColourDepth::kNone;
  const CellShow window = Show('a', 7, 1, none);           // the text window
  const CellShow bar = Show('a', 0, 7, none);              // menu bar, boxes, selection
  const CellShow hotOnBar = Show('F', 15, 7, none);        // hot letter
  const CellShow selectedEntry = Show('a', 7, 1, none);    // inside the reversed menu
  const CellShow hotOnEntry = Show('F', 15, 1, none);      // its hot letter
  const CellShow heading = Show('a', 15, 1, none);         // highlighted line
  EXPECT_EQ(window, (CellShow{U'a', 0, false, false, false, 7, 0}));
  EXPECT_EQ(bar, (CellShow{U'a', 0, false, true, false, 7, 0}));
  EXPECT_EQ(hotOnBar, (CellShow{U'F', 0, false, true, true, 7, 0}));
  EXPECT_NE(selectedEntry.reverse, bar.reverse);
  EXPECT_EQ(hotOnEntry, (CellShow{U'F', 0, true, false, false, 7, 0}));
  EXPECT_TRUE(heading.bold);
  // No colour pair at all.
  for (int f = 0; f < 16; ++f)
    for (int b = 0; b < 8; ++b) EXPECT_EQ(Show('x', f, b, none).pair, 0);
  // The shadow is a blank, as on the PC.
  EXPECT_EQ(Show('x', 0, 0, none).glyph, U' ');
}

TEST(ShowCell, ShouldUnderlineLinksAtEveryDepthAndUseAsciiOutsideUtf8) {
  for (ColourDepth depth :
       {ColourDepth::kNone, ColourDepth::kEight, ColourDepth::kSixteen, ColourDepth::k256}) {
    EXPECT_TRUE(Show('a', 7, 1, depth, true).underline);
    EXPECT_FALSE(Show('a', 7, 1, depth, false).underline);
  }
  EXPECT_EQ(Show(0x11, 7, 1, ColourDepth::k256, false, true).glyph, U'◄');
  EXPECT_EQ(Show(0x11, 7, 1, ColourDepth::k256, false, false).glyph, U'<');
  EXPECT_EQ(Show(0xC9, 7, 1, ColourDepth::kNone, false, false).glyph, U'+');
  // Eight colours: bright as bold.
  EXPECT_TRUE(Show('a', 15, 1, ColourDepth::kEight).bold);
  EXPECT_FALSE(Show('a', 15, 1, ColourDepth::kSixteen).bold);
}

TEST(LinkCells, ShouldMarkTheTextBetweenTheMarksOfARow) {
  const std::vector<unsigned char> row = {'a', 0x11, 'l', 'i', 0x10, 'b', 0x11, 'x', 0x10,
                                          0x10, 0x11, 'c'};
  const std::vector<bool> expected = {false, false, true, true,  false, false,
                                      false, true,  false, false, false, false};
  EXPECT_EQ(LinkCells(row), expected);
}

TEST(TerminalColourPair, ShouldGiveEveryVisibleColourItsOwnPairWithinTheTerminalsPairs) {
  for (bool sixteen : {false, true}) {
    // Which DOS colours each pair shows (with eight colours a bright
    // foreground is its dark one in bold, so they may share).
    std::map<int, std::pair<int, int>> shown;
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 8; ++b) {
        int pair = TerminalColourPair(f, b, sixteen);
        if (pair == 0) continue;
        EXPECT_GE(pair, 1);
        EXPECT_LE(pair, sixteen ? 128 : 63) << f << " on " << b;
        std::pair<int, int> colours{sixteen ? f : f & 7, b};
        auto [it, added] = shown.emplace(pair, colours);
        EXPECT_EQ(it->second, colours) << "pair " << pair << " for " << f << " on " << b;
      }
  }
  // Alike foreground and background: a blank.
  EXPECT_EQ(TerminalColourPair(7, 7, false), 0);
  EXPECT_EQ(TerminalColourPair(0, 0, true), 0);
  // Bright white hot letters on the grey menu bar stay visible with eight
  // colours too.
  EXPECT_NE(TerminalColourPair(15, 7, false), 0);
  EXPECT_NE(TerminalColourPair(15, 7, false), TerminalColourPair(0, 7, false));
  EXPECT_NE(TerminalColourPair(15, 7, true), 0);
}

// The contrast ratio of two colours by the WCAG's relative luminance.
double Luminance(std::array<int, 3> rgb) {
  double sum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    double c = rgb[static_cast<size_t>(i)] / 255.0;
    c = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    sum += weights[i] * c;
  }
  return sum;
}
double Contrast(std::array<int, 3> a, std::array<int, 3> b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

TEST(TerminalColourOf, ShouldShowEveryPairTheProgramsUseAtAContrastOfThreeWith256Colours) {
  // Foreground on background, as the reader, its dialogs and the critical-
  // error screen draw them (the shadow, black on black, is meant to be
  // blank).
  const std::pair<int, int> used[] = {
      {0, 7},   // menu bar, boxes, dialogs, hint line, the selection
      {7, 1},   // text window, frame, selected menu entry
      {15, 7},  // hot letters on the bar
      {15, 1},  // hot letters of the selected entry, highlighted lines
      {7, 0},   // the cleared screen, the critical-error screen
  };
  for (auto [fore, back] : used) {
    const double ratio = Contrast(Xterm256Rgb(TerminalColourOf(fore, ColourDepth::k256)),
                                  Xterm256Rgb(TerminalColourOf(back, ColourDepth::k256)));
    EXPECT_GE(ratio, 3.0) << fore << " on " << back;
  }
  // With sixteen or eight colours the terminal's palette decides; as
  // shown, the pairs reach 3:1 in xterm's palette and in the VGA's.
  using Palette = std::array<std::array<int, 3>, 16>;
  const Palette xterm = {{{0, 0, 0},       {205, 0, 0},   {0, 205, 0},     {205, 205, 0},
                          {0, 0, 238},     {205, 0, 205}, {0, 205, 205},   {229, 229, 229},
                          {127, 127, 127}, {255, 0, 0},   {0, 255, 0},     {255, 255, 0},
                          {92, 92, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255}}};
  const Palette vga = {{{0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                        {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                        {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                        {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255}}};
  for (ColourDepth depth : {ColourDepth::kSixteen, ColourDepth::kEight})
    for (const Palette* palette : {&xterm, &vga})
      for (auto [fore, back] : used) {
        const CellShow show = ShowCell(ScreenCell{'F', MakeAttribute(fore, back)}, false,
                                       TerminalLook{true, depth});
        // Bold shows as the bright colour with eight colours.
        const int f = TerminalColourOf(show.fore, depth) + (show.bold && show.fore >= 8 ? 8 : 0);
        const double ratio =
            Contrast((*palette)[static_cast<size_t>(f)],
                     (*palette)[static_cast<size_t>(TerminalColourOf(show.back, depth))]);
        EXPECT_GE(ratio, 3.0) << fore << " on " << back << " at depth " << int(depth);
      }
  // The hot letters there: black, underlined.
  const CellShow hot =
      ShowCell(ScreenCell{'F', MakeAttribute(15, 7)}, false, TerminalLook{true, ColourDepth::kSixteen});
  EXPECT_EQ(hot.fore, 0);
  EXPECT_TRUE(hot.underline);

  // The table itself: the cube and the grey ramp.
  EXPECT_EQ(Xterm256Rgb(16), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(Xterm256Rgb(19), (std::array<int, 3>{0, 0, 175}));
  EXPECT_EQ(Xterm256Rgb(231), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Xterm256Rgb(246), (std::array<int, 3>{148, 148, 148}));
  // The sixteen-colour mapping: DOS 1 blue is the terminal's 4, 12 its 9.
  EXPECT_EQ(TerminalColourOf(1, ColourDepth::kSixteen), 4);
  EXPECT_EQ(TerminalColourOf(12, ColourDepth::kSixteen), 9);
  EXPECT_EQ(TerminalColourOf(12, ColourDepth::kEight), 1);
}

}  // namespace
}  // namespace host
