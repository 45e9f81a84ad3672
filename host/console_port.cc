/*
 * Passes console operations on to process-wide functions, so all StandardConsole objects share the
 * same streams and remembered output failure; an object's own state is only the name its messages
 * carry.
 */
#include "host/console_port.h"

#include "host/console.h"
#include "host/environment.h"

namespace host {

bool StandardConsole::IsTerminal() const { return ConsoleIsTerminal(); }
// Asks about standard input alone, whereas WaitsForKey also needs standard output to be a drawable
// terminal.
bool StandardConsole::InputIsTerminal() const { return StdinIsTerminal(); }
void StandardConsole::Write(std::string_view cp437Text) { ConsoleWrite(cp437Text); }
void StandardConsole::ReturnToColumnOne() { ConsoleReturn(); }
void StandardConsole::Locate(int row, int column) { ConsoleLocate(row, column); }
void StandardConsole::ClearScreen() { ConsoleClearScreen(); }
void StandardConsole::ShowCursor(bool visible) { ConsoleShowCursor(visible); }
void StandardConsole::Beep() { ConsoleBeep(); }
void StandardConsole::Flush() { ConsoleFlush(); }
bool StandardConsole::ReadLine(std::string& line) { return ConsoleReadLine(line); }
void StandardConsole::WaitForKey() { ConsoleWaitForKey(); }
bool StandardConsole::WaitsForKey() const { return ConsoleWaitsForKey(); }

void StandardConsole::WriteMessage(std::string_view cp437Text) {
  // With standard output piped, ErrorIsDrawnScreen is false even if standard error is a terminal,
  // so the line is written. The answer is cached at first use; later redirection goes unnoticed.
  if (!ErrorIsDrawnScreen()) ConsoleWriteMessage(program_, cp437Text);
}

}  // namespace host
