// Console output and input of the line-oriented programs (zdk, zdkindex).
//
// Text is code page 437; it is written as UTF-8 glyphs, a line end (LF) as it
// is and every other byte below 0x20 (ESC, CR, BS, BEL, TAB ...) as its glyph,
// so that nothing a message quotes can command the terminal.  On a terminal
// the programs may place text with ConsoleLocate, clear the screen and hide
// the cursor; when standard output is not a terminal those calls write
// nothing, so the output is plain lines.  console_port.h offers the same
// operations as an object a program is handed.
#pragma once

#include <string>
#include <string_view>

namespace host {

bool ConsoleIsTerminal();  // standard output is a terminal
void ConsoleWrite(std::string_view cp437Text);
void ConsoleWriteLine(std::string_view cp437Text = {});
// Back to column 1 of the row (a carriage return).
void ConsoleReturn();
// Terminal only (no-ops otherwise).  Rows and columns count from 1.
void ConsoleLocate(int row, int column);
void ConsoleClearScreen();
void ConsoleShowCursor(bool visible);
void ConsoleBeep();  // the terminal bell, also when not a terminal
void ConsoleFlush();
// Bytes to standard output as they are, with no translation (a converter's
// output stream, which may be a file).
void ConsoleWriteBytes(std::string_view bytes);
// Bytes to standard error as they are, flushed at once.
void ConsoleWriteErrorBytes(std::string_view bytes);
// LINE INPUT from standard input: false at the end of input.  The line is
// taken as typed (UTF-8 to code page 437 where it can be, else bytes).
bool ConsoleReadLine(std::string& line);
// Waits for one key press when standard input is a terminal; otherwise
// returns at once.
void ConsoleWaitForKey();

}  // namespace host
