#include "host/terminal_look.h"

#include <algorithm>
#include <cctype>

#include "host/codepage437.h"

namespace host {

namespace {

// The ASCII stand-ins, 16 bytes a line from 0x00: the control glyphs, ASCII
// itself (0x7F ⌂ as ^), the accented letters as their base letters, the
// currency signs as their first letter, the frames as + - |, the shades and
// blocks as #, the Greek and mathematical signs as the nearest letter or sign.
constexpr char kAsciiStandIns[257] =
    " oo******#o#****"   // 00  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS-|^v><L-^v"   // 10  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70  ⌂
    "CueaaaaceeeiiiAA"   // 80  ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"   // 90  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--//![]"   // A0  áíóúñÑªº¿⌐¬½¼¡«»
    "###|++++++|+++++"   // B0  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++"   // C0  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####"   // D0  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutFTOd8fen"   // E0  αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><||/~o..vn2# ";  // F0  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
static_assert(sizeof kAsciiStandIns == 257);

// DOS colour number -> the terminal's in ANSI order (1 red, 4 blue).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// DOS colours 0-15 in the xterm 256-colour table: the nearest to the VGA
// palette, but grey 246 (#949494) for DOS 7, where the VGA's #AAAAAA would
// leave bright white on it at 2.3:1.
constexpr int k256OfDos[16] = {16,  19,  34,  37,  124, 127, 130, 246,
                               240, 63,  83,  87,  203, 207, 227, 231};

// A background light enough to show as reverse video without colours:
// green, cyan, brown and grey.
bool LightBackground(int back) { return back == 2 || back == 3 || back == 6 || back == 7; }

}  // namespace

ColourDepth ChooseColourDepth(int colours, int pairs, const std::string& noColour) {
  if (!noColour.empty() || colours < 8 || pairs < 64) return ColourDepth::kNone;
  if (colours >= 256 && pairs >= 129) return ColourDepth::k256;
  if (colours >= 16 && pairs >= 129) return ColourDepth::kSixteen;
  return ColourDepth::kEight;
}

bool CodesetIsUtf8(const std::string& codeset) {
  std::string name;
  for (char c : codeset)
    if (c != '-' && c != '_') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf8";
}

char AsciiStandIn(unsigned char byte) { return kAsciiStandIns[byte]; }

int TerminalColourPair(int fore, int back, bool sixteen) {
  fore &= 15;
  back &= 7;
  if (sixteen) return fore == back ? 0 : 1 + fore * 8 + back;
  int f = fore & 7;
  if (f != back) return 1 + f * 7 + (back < f ? back : back - 1);  // 1-56
  // A bright foreground on its own dark colour shows on the PC (bright
  // white hot letters on the grey menu bar), and in bold here.  Grey on
  // black is the one such pair that 63 cannot hold; it shows as a blank.
  if (fore >= 8 && back != 0) return 56 + back;  // 57-63
  return 0;
}

int TerminalColourOf(int dos, ColourDepth depth) {
  dos &= 15;
  switch (depth) {
    case ColourDepth::k256:
      return k256OfDos[dos];
    case ColourDepth::kSixteen:
      return kAnsiOfDos[dos & 7] + (dos >= 8 ? 8 : 0);
    default:
      return kAnsiOfDos[dos & 7];
  }
}

std::array<int, 3> Xterm256Rgb(int colour) {
  if (colour >= 232) {
    int grey = 8 + 10 * (colour - 232);
    return {grey, grey, grey};
  }
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  int c = std::clamp(colour, 16, 231) - 16;
  return {kLevels[c / 36], kLevels[c / 6 % 6], kLevels[c % 6]};
}

CellShow ShowCell(ScreenCell cell, bool link, const TerminalLook& look) {
  int fore = ForegroundOf(cell.attribute), back = BackgroundOf(cell.attribute);
  unsigned char byte = cell.byte;
  CellShow show;
  show.underline = link;
  if (look.colours == ColourDepth::kNone) {
    if (fore == back) byte = ' ';  // invisible on the PC too
    show.reverse = LightBackground(back);
    if (fore >= 8 && fore != back) (show.reverse ? show.underline : show.bold) = true;
  } else {
    const bool sixteen = look.colours != ColourDepth::kEight;
    if (look.colours != ColourDepth::k256 && fore == back + 8) {
      // A bright colour on its own dark one (bright white hot letters on
      // the grey bar): in the terminal's own palette the two are nearly
      // alike (1.3:1 in xterm's), so the letter is black, or white on a
      // dark background, and marked by underline instead.
      fore = LightBackground(back) ? 0 : 15;
      show.underline = true;
    }
    int pair = TerminalColourPair(fore, back, sixteen);
    if (pair == 0) {
      // Invisible on the PC too: a blank in another pair of that
      // background.
      byte = ' ';
      fore = back == 0 ? 7 : 0;
      pair = TerminalColourPair(fore, back, sixteen);
    }
    show.pair = pair;
    show.fore = fore;
    show.back = back;
    show.bold = !sixteen && fore >= 8;
  }
  if (byte == 0) byte = ' ';
  show.glyph = look.unicode ? Cp437ToUnicode(byte) : static_cast<char32_t>(AsciiStandIn(byte));
  return show;
}

std::vector<bool> LinkCells(const std::vector<unsigned char>& bytes) {
  std::vector<bool> link(bytes.size(), false);
  size_t open = bytes.size();  // the last 0x11 not yet closed
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0x11) {
      open = i;
    } else if (bytes[i] == 0x10 && open < i) {
      for (size_t j = open + 1; j < i; ++j) link[j] = true;
      open = bytes.size();
    }
  }
  return link;
}

}  // namespace host
