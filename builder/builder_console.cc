/*
 * Passes each console call straight to the matching free function of the host console. The object
 * holds no state, so several instances drive the same screen. Row and column numbers go through as
 * given, with no range check here.
 */
#include "builder/builder_console.h"

#include "host/console.h"
#include "host/environment.h"

namespace builder {

bool HostConsole::IsTerminal() const { return host::ConsoleIsTerminal(); }
bool HostConsole::InputIsTerminal() const { return host::StdinIsTerminal(); }
void HostConsole::Write(std::string_view text) { host::ConsoleWrite(text); }
void HostConsole::WriteLine(std::string_view text) { host::ConsoleWriteLine(text); }
void HostConsole::Locate(int row, int column) { host::ConsoleLocate(row, column); }
void HostConsole::Clear() { host::ConsoleClearScreen(); }
void HostConsole::ShowCursor(bool visible) { host::ConsoleShowCursor(visible); }
void HostConsole::Beep() { host::ConsoleBeep(); }
void HostConsole::Flush() { host::ConsoleFlush(); }
bool HostConsole::ReadLine(std::string& line) { return host::ConsoleReadLine(line); }

}  // namespace builder
