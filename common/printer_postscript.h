// The prologue of a PostScript print job, and what it makes of each byte.
//
// The job's lines are code page 437 text in Courier.  The prologue:
//   - begins with "%!PS-Adobe-3.0", the first bytes by which spoolers tell a
//     PostScript job from plain text;
//   - re-encodes Courier and Courier-Bold (under their own names, so the
//     job's "/Courier findfont" lines pick them up) with a code page 437
//     vector of the glyph names the base fonts carry; a byte whose character
//     Courier lacks names "space", so it prints as a blank in its column;
//   - draws the box-drawing, block and shade characters (176-223) in a small
//     Type 3 font whose glyphs are filled rectangles in the 600 x 1000 cell
//     of a 10-point line (6 points wide, 2.5 below the baseline to 7.5
//     above), so lines and frames join across cells and lines;
//   - shows the Greek letters and mathematical signs of 224-251 from the
//     Symbol font, centred in their cell (narrowed when wider);
//   - redefines "show" for the job, so that "(text) show" sends each run of
//     a line to its font and every byte advances one cell.
// Glyph names are the standard ones (uni2500 ... for the boxes), so text
// extraction of the job gives the characters back.
#pragma once

#include <string>
#include <vector>

namespace common {

// The prologue's lines, each to be followed by a line end; all of them
// 7-bit text.
const std::vector<std::string>& PostScriptPrologue();

}  // namespace common
