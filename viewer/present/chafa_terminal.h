// Showing the emulated screen in the terminal through libchafa: as a sixel,
// kitty or iTerm image where the terminal has one of them, as character art
// elsewhere.  The picture is scaled to the terminal and given the 4:3 shape
// every mode had on the PC's monitor.
#pragma once

#include "viewer/screen_image.h"

namespace viewer {

struct CellBox {
  int columns;
  int rows;
};

// The largest box of cells of a 4:3 picture within columns x rows, for cells
// of cellWidth x cellHeight pixels.
CellBox FitPictureToCells(int columns, int rows, int cellWidth, int cellHeight);

// Shows the picture, waits for a key (when standard input is a terminal)
// and returns the terminal to its text.
void ShowPictureInTerminal(const ScreenImage& image);

}  // namespace viewer
