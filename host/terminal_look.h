// How a cell of the screen model looks on a terminal: its glyph, its colour
// pair and its attributes, for what the terminal can show.  Pure functions,
// so that every rule is tested without a terminal; terminal_backend.cc asks
// curses for the pairs and writes the cells.
//
// Glyphs.  Where the locale's character set is UTF-8, each byte shows as its
// code page 437 glyph; in any other locale (C, POSIX, ISO 8859-x, ...) as an
// ASCII stand-in (frames + - |, the link marks < >, arrows ^ v < >, shades #,
// accented letters their base letter): a glyph the locale cannot show would
// be drawn blank.
//
// Colours.  Four depths:
//   - 256 colours: the DOS colours as colours of the xterm 256-colour table
//     close to the VGA palette, and chosen so that every pair the programs
//     use reads at a contrast of at least 3:1 (the grey is a little darker
//     than the VGA's, or bright white hot letters on it would not);
//   - 16: the terminal's own palette (DOS 1 blue is its 4, DOS 4 red its 1,
//     ...; 8-15 its bright colours), whose colours the terminal decides;
//   - 8: the same with the bright foregrounds as bold;
//   at 16 and 8 a bright colour on its own dark one (the hot letters, bright
//   white on grey), nearly alike in such palettes, shows as black on a light
//   background (white on a dark one), underlined;
//   - none (a terminal without colours, or NO_COLOR set to anything but the
//     empty string): attributes only.  A light background (the menu bar, the
//     boxes, the selection) is reverse video, a dark one (the text window)
//     normal; a bright foreground is bold on a dark background and
//     underlined on a light one (the hot letters of the menus), so that the
//     selected entry (normal inside the reversed menu) and the selection in
//     the text (reverse inside the normal window) show on a VT100 too.
// Links show by attribute in every depth: the text between the link marks
// 0x11 and 0x10 on one row is underlined.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/screen_model.h"

namespace host {

enum class ColourDepth { kNone, kEight, kSixteen, k256 };

struct TerminalLook {
  bool unicode = true;  // the locale's character set is UTF-8
  ColourDepth colours = ColourDepth::kSixteen;
};

// The depth for a terminal of colours colours and pairs colour pairs (0
// for none), with NO_COLOR's value.
ColourDepth ChooseColourDepth(int colours, int pairs, const std::string& noColour);
// Whether a locale's character set (nl_langinfo (CODESET)) is UTF-8.
bool CodesetIsUtf8(const std::string& codeset);

// The ASCII character shown for a code page 437 byte where the locale has
// no glyph for it; blank only for the blanks (0x00, 0x20, 0xFF).
char AsciiStandIn(unsigned char byte);

// The colour pair that shows DOS foreground fore (0-15) on background back
// (0-7); 0 when the cell shows as a blank (foreground and background alike).
// With sixteen colours or more, pairs 1-128, one per foreground and
// background; with eight, bright foregrounds share the pair of their dark
// colour and get bold, which fits in the 63 pairs such terminals have (1-63).
int TerminalColourPair(int fore, int back, bool sixteen);
// The terminal's colour number that shows DOS colour dos (0-15) at this
// depth (not kNone); with eight colours a bright colour's dark one.
int TerminalColourOf(int dos, ColourDepth depth);
// The red, green and blue (0-255) of a colour of the xterm 256-colour
// table, 16-255.
std::array<int, 3> Xterm256Rgb(int colour);

struct CellShow {
  char32_t glyph = U' ';
  int pair = 0;  // colour pair, 0 for the terminal's default colours
  bool bold = false, reverse = false, underline = false;
  int fore = 7, back = 0;  // the DOS colours of the pair
  bool operator==(const CellShow&) const = default;
};
// How a cell shows; link: it lies within a link's marks.
CellShow ShowCell(ScreenCell cell, bool link, const TerminalLook& look);
// For each of a row's cells (from column 1), whether it lies strictly
// between a link mark 0x11 and the next 0x10 on the row.
std::vector<bool> LinkCells(const std::vector<unsigned char>& bytes);

}  // namespace host
