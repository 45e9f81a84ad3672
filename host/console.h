// Console output and input of the line-oriented programs (zdk, zdkindex).
//
// Text is code page 437; it is written as UTF-8 glyphs, a line end (LF) as it
// is and every other byte below 0x20 (ESC, CR, BS, BEL, TAB ...) as its glyph,
// so that nothing a message quotes can command the terminal.  On a terminal
// the programs may place text with ConsoleLocate, clear the screen, hide the
// cursor and ring the bell; when standard output is not a terminal, or the
// terminal cannot place the cursor (TERM unset or "dumb"), those calls write
// nothing, so the output is plain lines.  console_port.h offers the same
// operations as an object a program is handed.
//
// Every write to standard output is checked: a failure (a full disk, a closed
// device) is remembered, and ConsoleCloseOutput reports it at the end, so a
// program never ends with success after losing what it was asked to write.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Standard output is a terminal that can place the cursor: the programs draw
// their screens there.
bool ConsoleIsTerminal();
// Standard error is the terminal the program draws on (the same device as
// standard output, which ConsoleIsTerminal calls a screen): a message shown
// on the screen is then in front of the user already.
bool ErrorIsDrawnScreen();
void ConsoleWrite(std::string_view cp437Text);
void ConsoleWriteLine(std::string_view cp437Text = {});
// Back to column 1 of the row (a carriage return).
void ConsoleReturn();
// Terminal only (no-ops otherwise).  Rows and columns count from 1.
void ConsoleLocate(int row, int column);
void ConsoleClearScreen();
void ConsoleShowCursor(bool visible);
void ConsoleBeep();  // the terminal bell (terminal only)
void ConsoleFlush();
// Bytes to standard output as they are, with no translation (a converter's
// output stream, which may be a file).
void ConsoleWriteBytes(std::string_view bytes);
// Bytes to standard error as they are, flushed at once.
void ConsoleWriteErrorBytes(std::string_view bytes);
// One error or warning line of the program on standard error, "PROGRAM: "
// before it (unless program is empty), as code page 437 text (shown as UTF-8, control bytes as their
// glyphs).
void ConsoleWriteMessage(std::string_view program, std::string_view cp437Text);
// True once a write to standard output has failed.
bool ConsoleOutputFailed();
// Flushes and closes standard output; false when anything written to it was
// lost, with why ("No space left on device", ...).
bool ConsoleCloseOutput(std::string& why);
// LINE INPUT from standard input: false at the end of input.  The line is
// taken as typed (UTF-8 to code page 437 where it can be, else bytes).
bool ConsoleReadLine(std::string& line);
// Waits for one key press when standard input is a terminal and standard
// output the screen the program draws (ConsoleIsTerminal); otherwise returns
// at once: nobody is looking at a pipe, a file or a script's terminal.
void ConsoleWaitForKey();
bool ConsoleWaitsForKey();  // ConsoleWaitForKey would wait

}  // namespace host
