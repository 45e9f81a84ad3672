#include "common/printer_postscript.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace common {

namespace {

// Courier's glyph for each byte; "space" where the base fonts' Courier has
// none (the control range, which the escaping blanks anyway, and the
// characters drawn or taken from Symbol).
std::array<std::string_view, 256> CourierGlyphs() {
  std::array<std::string_view, 256> names;
  names.fill("space");
  // clang-format off
  constexpr std::string_view kAscii[] = {
      "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
      "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero",
      "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon",
      "less", "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
      "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft",
      "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e",
      "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",
      "y", "z", "braceleft", "bar", "braceright", "asciitilde"};
  std::copy(std::begin(kAscii), std::end(kAscii), names.begin() + 32);
  // 128-175: the accented letters, currency signs and punctuation.  158
  // (peseta) and 169 (reversed not sign) have no glyph.
  constexpr std::string_view kUpper[] = {
      "Ccedilla", "udieresis", "eacute", "acircumflex", "adieresis", "agrave", "aring", "ccedilla",
      "ecircumflex", "edieresis", "egrave", "idieresis", "icircumflex", "igrave", "Adieresis",
      "Aring", "Eacute", "ae", "AE", "ocircumflex", "odieresis", "ograve", "ucircumflex", "ugrave",
      "ydieresis", "Odieresis", "Udieresis", "cent", "sterling", "yen", "space", "florin",
      "aacute", "iacute", "oacute", "uacute", "ntilde", "Ntilde", "ordfeminine", "ordmasculine",
      "questiondown", "space", "logicalnot", "onehalf", "onequarter", "exclamdown",
      "guillemotleft", "guillemotright"};
  // clang-format on
  std::copy(std::begin(kUpper), std::end(kUpper), names.begin() + 128);
  // Of 224-255, the ones Courier has; 249 (bullet operator) is printed as
  // the middle dot it looks like.
  names[225] = "germandbls";
  names[230] = "mu";
  names[241] = "plusminus";
  names[246] = "divide";
  names[248] = "degree";
  names[249] = "periodcentered";
  names[250] = "periodcentered";
  return names;
}

// The Greek letters and mathematical signs taken from Symbol: the byte and
// its character in Symbol's own encoding (octal escapes for the upper half).
struct SymbolGlyph {
  int byte;
  std::string_view code;
};
constexpr SymbolGlyph kSymbolGlyphs[] = {
    {224, "a"},     {226, "G"},     {227, "p"},     {228, "S"},     {229, "s"},     {231, "t"},
    {232, "F"},     {233, "Q"},     {234, "W"},     {235, "d"},     {236, "\\245"}, {237, "f"},
    {238, "e"},     {239, "\\307"}, {240, "\\272"}, {242, "\\263"}, {243, "\\243"}, {244, "\\363"},
    {245, "\\365"}, {247, "\\273"}, {251, "\\326"}};

// The box-drawing characters as four arms from the cell's centre: up, down,
// left, right, each 0 (none), 1 (single line) or 2 (double line).
struct BoxGlyph {
  int byte;
  std::string_view arms;
  std::string_view name;
};
constexpr BoxGlyph kBoxGlyphs[] = {
    {179, "1100", "uni2502"}, {180, "1110", "uni2524"}, {181, "1120", "uni2561"},
    {182, "2210", "uni2562"}, {183, "0210", "uni2556"}, {184, "0120", "uni2555"},
    {185, "2220", "uni2563"}, {186, "2200", "uni2551"}, {187, "0220", "uni2557"},
    {188, "2020", "uni255D"}, {189, "2010", "uni255C"}, {190, "1020", "uni255B"},
    {191, "0110", "uni2510"}, {192, "1001", "uni2514"}, {193, "1011", "uni2534"},
    {194, "0111", "uni252C"}, {195, "1101", "uni251C"}, {196, "0011", "uni2500"},
    {197, "1111", "uni253C"}, {198, "1102", "uni255E"}, {199, "2201", "uni255F"},
    {200, "2002", "uni255A"}, {201, "0202", "uni2554"}, {202, "2022", "uni2569"},
    {203, "0222", "uni2566"}, {204, "2202", "uni2560"}, {205, "0022", "uni2550"},
    {206, "2222", "uni256C"}, {207, "1022", "uni2567"}, {208, "2011", "uni2568"},
    {209, "0122", "uni2564"}, {210, "0211", "uni2565"}, {211, "2001", "uni2559"},
    {212, "1002", "uni2558"}, {213, "0102", "uni2552"}, {214, "0201", "uni2553"},
    {215, "2211", "uni256B"}, {216, "1122", "uni256A"}, {217, "1010", "uni2518"},
    {218, "0101", "uni250C"}};

// Shades and blocks: their glyph names and what fills the cell.
struct FillGlyph {
  int byte;
  std::string_view name;
  std::string_view paint;
};
// clang-format off
constexpr FillGlyph kFillGlyphs[] = {
    {176, "uni2591", "0.75 setgray 0 -250 600 1000 rectfill"},
    {177, "uni2592", "0.5 setgray 0 -250 600 1000 rectfill"},
    {178, "uni2593", "0.25 setgray 0 -250 600 1000 rectfill"},
    {219, "uni2588", "0 -250 600 1000 rectfill"},
    {220, "uni2584", "0 -250 600 500 rectfill"},
    {221, "uni258C", "0 -250 300 1000 rectfill"},
    {222, "uni2590", "300 -250 300 1000 rectfill"},
    {223, "uni2580", "0 250 600 500 rectfill"}};
// clang-format on

// The cell in glyph units (1000 to the point size): Courier's advance, and
// the 10-point line pitch from 2.5 points below the baseline.  Lines run
// through the centre; a single line is kLine thick, a double line two such
// lines kLine apart.
constexpr int kCellRight = 600, kCellBottom = -250, kCellTop = 750;
constexpr int kCentreX = 300, kCentreY = 250;
constexpr int kLine = 40;
constexpr int kHalfLine = kLine / 2;
constexpr int kInner = kLine;      // centre to the inner edge of each line of a double
constexpr int kOuter = 2 * kLine;  // centre to the outer edge

struct Rect {
  int x0, y0, x1, y1;
};

enum Arm { kUp, kDown, kLeft, kRight };

// A band along one arm, from the edge of the cell to reach past the centre
// (negative: to stop short of it), covering from - to + across the arm
// (x for an upright arm, y for a level one, relative to the centre).
Rect Band(Arm arm, int reach, int from, int to) {
  switch (arm) {
    case kUp:
      return {kCentreX + from, kCentreY - reach, kCentreX + to, kCellTop};
    case kDown:
      return {kCentreX + from, kCellBottom, kCentreX + to, kCentreY + reach};
    case kLeft:
      return {0, kCentreY + from, kCentreX + reach, kCentreY + to};
    case kRight:
    default:
      return {kCentreX - reach, kCentreY + from, kCellRight, kCentreY + to};
  }
}

std::string Fill(const std::vector<Rect>& rects) {
  std::string out;
  for (const Rect& r : rects) {
    if (!out.empty()) out += ' ';
    out += std::to_string(r.x0) + ' ' + std::to_string(r.y0) + ' ' + std::to_string(r.x1 - r.x0) +
           ' ' + std::to_string(r.y1 - r.y0) + " rectfill";
  }
  return out;
}

// The lines of one box character as black rectangles (nothing is painted
// white, which would eat thin lines at a low resolution).  Where lines
// meet they end so as to give the joints of the screen font:
//   - each line of a double arm stops at the inner edge of a double arm on
//     its side (the inner corners), runs on to the centre when the arm goes
//     on at the other side, reaches over to the far line of a double arm at
//     the other side (the outer corner), and covers a single line it meets;
//   - a single arm crosses the centre, except that it ends at the near line
//     of a double line running across it, and reaches over both lines of a
//     double line that turns there (a corner).
std::string BoxPaint(std::string_view arms) {
  int kind[4];
  for (int a = 0; a < 4; ++a) kind[a] = arms[static_cast<size_t>(a)] - '0';
  const int vertical = std::max(kind[kUp], kind[kDown]);
  const int horizontal = std::max(kind[kLeft], kind[kRight]);
  std::vector<Rect> rects;
  for (int a = 0; a < 4; ++a) {
    const Arm arm = static_cast<Arm>(a);
    const bool upright = arm == kUp || arm == kDown;
    const int opposite = kind[a ^ 1];
    // The arms across this one, on its - side and its + side.
    const int minusSide = upright ? kind[kLeft] : kind[kDown];
    const int plusSide = upright ? kind[kRight] : kind[kUp];
    if (kind[a] == 2) {
      for (int side : {-1, +1}) {
        const int here = side < 0 ? minusSide : plusSide;
        const int there = side < 0 ? plusSide : minusSide;
        int reach = 0;
        if (here == 2)
          reach = -kInner;
        else if (opposite > 0)
          reach = 0;
        else if (there == 2)
          reach = kOuter;
        else if (here == 1 || there == 1)
          reach = kHalfLine;
        rects.push_back(side < 0 ? Band(arm, reach, -kOuter, -kInner)
                                 : Band(arm, reach, kInner, kOuter));
      }
    } else if (kind[a] == 1) {
      const int across = upright ? horizontal : vertical;
      int reach = kHalfLine;
      if (across == 2 && opposite == 0) reach = minusSide > 0 && plusSide > 0 ? -kInner : kOuter;
      rects.push_back(Band(arm, reach, -kHalfLine, kHalfLine));
    }
  }
  return Fill(rects);
}

// Lines of names after a prefix, broken before 79 columns.
void AppendWrapped(std::vector<std::string>& lines, std::string line,
                   const std::vector<std::string>& words, std::string_view last) {
  for (const std::string& word : words) {
    if (line.size() + 1 + word.size() > 78) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  line += last;
  lines.push_back(line);
}

// The PostScript as it reads, not as clang-format would lay out C++.
// clang-format off
std::vector<std::string> BuildPrologue() {
  std::vector<std::string> lines = {
      "%!PS-Adobe-3.0",
      "%%EndComments",
      "% Code page 437 in Courier: letters and signs from Courier's own glyphs, Greek",
      "% and mathematical signs from Symbol, box drawing and shades drawn in the cell.",
  };
  const std::array<std::string_view, 256> courier = CourierGlyphs();
  std::vector<std::string> names;
  names.reserve(courier.size());
  for (std::string_view name : courier) names.push_back("/" + std::string(name));
  AppendWrapped(lines, "/ZdtEncoding [", names, "] def");
  lines.insert(lines.end(), {
      "/ZdtReencode { findfont dup length dict begin",
      " { 1 index /FID ne { def } { pop pop } ifelse } forall",
      " /Encoding ZdtEncoding def currentdict end definefont pop } bind def",
      "/Courier /Courier ZdtReencode",
      "/Courier-Bold /Courier-Bold ZdtReencode",
      "/ZdtBoxGlyphs 64 dict def ZdtBoxGlyphs begin",
  });
  for (const BoxGlyph& g : kBoxGlyphs)
    lines.push_back("/" + std::string(g.name) + " { " + BoxPaint(g.arms) + " } def");
  for (const FillGlyph& g : kFillGlyphs)
    lines.push_back("/" + std::string(g.name) + " { " + std::string(g.paint) + " } def");
  lines.insert(lines.end(), {
      "end",
      "/ZdtBoxFont 8 dict begin",
      " /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 -250 600 750] def",
      " /Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for",
  });
  std::vector<std::string> entries;
  for (const BoxGlyph& g : kBoxGlyphs)
    entries.push_back("Encoding " + std::to_string(g.byte) + " /" + std::string(g.name) + " put");
  for (const FillGlyph& g : kFillGlyphs)
    entries.push_back("Encoding " + std::to_string(g.byte) + " /" + std::string(g.name) + " put");
  AppendWrapped(lines, "", entries, "");
  lines.insert(lines.end(), {
      " /BuildChar { 600 0 setcharwidth exch /Encoding get exch get",
      "  ZdtBoxGlyphs exch get exec } bind def",
      "currentdict end /ZdtBoxFont exch definefont def",
  });
  std::vector<std::string> symbols;
  for (const SymbolGlyph& g : kSymbolGlyphs)
    symbols.push_back(std::to_string(g.byte) + " (" + std::string(g.code) + ") def");
  AppendWrapped(lines, "/ZdtSymbols 32 dict def ZdtSymbols begin", symbols, " end");
  lines.insert(lines.end(), {
      "% Each byte's font: 0 Courier, 1 the box font, 2 Symbol.",
      "/ZdtKind 256 string def 176 1 223 { ZdtKind exch 1 put } for",
      "ZdtSymbols { pop ZdtKind exch 2 put } forall",
      "/ZdtShowOp systemdict /show get def",
      "% A Symbol glyph centred in its cell, narrowed when wider than 0.9 of it.",
      "/ZdtSymbol { ZdtSymbols exch get /glyph exch def currentpoint /y exch def /x exch def",
      " /Symbol findfont size scalefont setfont /wide glyph stringwidth pop def",
      " wide cell 0.9 mul gt { /Symbol findfont [size cell 0.9 mul wide div mul 0 0 size 0 0]",
      "  makefont setfont /wide cell 0.9 mul def } if",
      " x cell wide sub 2 div add y moveto glyph ZdtShowOp x cell add y moveto } bind def",
      "% show: each run of a line in its font; the current font is the line's Courier.",
      "/ZdtShow 16 dict def",
      "/show { ZdtShow begin /line exch def /font currentfont def",
      " /size font /FontMatrix get 0 get 1000 mul def /cell size 0.6 mul def /from 0 def",
      " { from line length ge { exit } if /kind ZdtKind line from get get def /to from 1 add def",
      "  { to line length ge { exit } if ZdtKind line to get get kind ne { exit } if",
      "   /to to 1 add def } loop",
      "  /piece line from to from sub getinterval def",
      "  kind 0 eq { font setfont piece ZdtShowOp } if",
      "  kind 1 eq { ZdtBoxFont size scalefont setfont piece ZdtShowOp } if",
      "  kind 2 eq { piece { ZdtSymbol } forall } if",
      "  /from to def } loop",
      " font setfont end } bind def",
  });
  return lines;
}
// clang-format on

}  // namespace

const std::vector<std::string>& PostScriptPrologue() {
  static const std::vector<std::string> prologue = BuildPrologue();
  return prologue;
}

}  // namespace common
