#include "indexer/screen.h"

namespace indexer {

void Screen::Print(std::string_view text) {
  console_.Write(text);
  for (char c : text) {
    if (c == '\n')
      column_ = 1;
    else
      ++column_;
  }
}

void Screen::PrintLine(std::string_view text) {
  Print(text);
  Print("\n");
}

void Screen::ToColumnOne() {
  if (column_ == 1) return;
  if (console_.IsTerminal()) {
    console_.ReturnToColumnOne();
    column_ = 1;
  } else {
    Print("\n");
  }
}

void Screen::EndRow() {
  if (column_ != 1) Print("\n");
}

void Screen::PrintMessage(std::string_view line) {
  // The row is ended on every console, so that the message does not land
  // inside it where both streams are read together.
  EndRow();
  if (console_.IsTerminal()) PrintLine(line);
  Message(line);
}

void Screen::ClearScreen() {
  console_.ClearScreen();
  // Print, which otherwise keeps the column, is bypassed here.
  column_ = 1;
}

}  // namespace indexer
