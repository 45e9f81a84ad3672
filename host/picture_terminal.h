// The terminal as the picture viewer uses it: its size in cells and pixels,
// a screen of its own for the picture, raw output and a wait for one key.
// Only the picture viewer uses this; the other programs have console.h and
// the screen model.
#pragma once

#include <string_view>

namespace host {

struct PictureTerminalSize {
  int columns = 80;
  int rows = 25;
  int widthPixels = 0;   // 0 when the terminal does not tell
  int heightPixels = 0;
};

// The size of the terminal on standard output; 80 x 25 and no pixels when
// it is not a terminal.
PictureTerminalSize GetPictureTerminalSize();

// Switches to the terminal's alternate screen, clears it and hides the
// cursor; PictureTerminalEnd returns to the text as it was.
void PictureTerminalBegin();
void PictureTerminalEnd();
// Bytes as they are (escape sequences, UTF-8); rows and columns from 1.
void PictureTerminalWrite(std::string_view bytes);
void PictureTerminalMoveTo(int row, int column);

// Waits for one key when standard input is a terminal and reads it whole
// (all bytes of a function key's sequence); returns at once otherwise.
// Ctrl+C is read as a key too, so the terminal is always restored.
void PictureTerminalWaitForKey();

}  // namespace host
