// Drawing one decoded scan line into video memory, in the three ways of the
// three memory layouts, and the screen row an image row goes to.
#pragma once

#include <cstdint>

#include "viewer/display_adapter.h"

namespace viewer {

// Beyond its planes x bytes-per-line bytes the line buffer holds this many
// zero bytes, so that a header whose bytes per line are fewer than its width
// needs still reads inside the buffer.
constexpr long kLineReadSlack = 320;

struct LineShape {
  long width;         // xmax - xmin + 1
  int bitsPerPixel;
  int planes;
  long bytesPerLine;  // of one plane
};

// Image row r in the CGA and planar modes.  rowsShown = lastRow - ymin + 1:
// when that fits the screen the row keeps its number; otherwise the rows are
// squeezed evenly into the screen's height.  The result may lie beyond the
// screen; such rows are not drawn.
long ScreenRowOf(long r, long ymin, long lastRow, long screenHeight);

// Pre: 0 <= screenRow < the mode's height.  The routines may clear the
// pixels beyond the width in the last byte of the line (of each plane).
void DrawCgaLine(DisplayAdapter& adapter, uint8_t* line, const LineShape& shape, long screenRow);
void DrawPlanarLine(DisplayAdapter& adapter, uint8_t* line, const LineShape& shape, long screenRow);
void DrawLinearLine(DisplayAdapter& adapter, const uint8_t* line, const LineShape& shape,
                    long screenRow);

}  // namespace viewer
