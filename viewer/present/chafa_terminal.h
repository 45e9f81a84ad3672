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

enum class PictureOutput { kCharacterArt, kSixel, kKitty, kIterm };

// What the terminal can show.  Inside tmux or screen an image sequence
// reaches the outer terminal only through a passthrough that may be off, and
// then as megabytes through the multiplexer: such terminals get character art.
struct TerminalAbilities {
  bool kitty = false, iterm = false, sixel = false;
  bool insideMultiplexer = false;
};
PictureOutput ChooseOutput(const TerminalAbilities& abilities);

// How the picture is laid out: the box of cells it fills and the pixel size
// of a cell handed to libchafa.  Character art and sixels keep the last row
// free, so that printing never scrolls.  Kitty and iTerm images are scaled by
// the terminal to their box, so they are sent at no more than 640 x 480
// pixels, the largest emulated screen; sixels are shown pixel for pixel and
// are held to twice that.  So no picture floods the terminal.
struct PictureLayout {
  CellBox box;
  int cellWidth, cellHeight;  // for libchafa
};
PictureLayout PlanPicture(PictureOutput output, int columns, int rows, int cellWidth,
                          int cellHeight);

// Shows the picture, waits for a key (when standard input is a terminal)
// and returns the terminal to its text, also when a signal ends the program.
void ShowPictureInTerminal(const ScreenImage& image);

}  // namespace viewer
