/*
 * Forwards each Console call to the matching function of host/console.h, so code written against
 * the interface reaches the real console without knowing it.
 */
#include "indexer/host_console.h"

#include "host/console.h"

namespace indexer {

bool HostConsole::IsTerminal() { return host::ConsoleIsTerminal(); }
void HostConsole::Write(std::string_view cp437Text) { host::ConsoleWrite(cp437Text); }
void HostConsole::ClearScreen() { host::ConsoleClearScreen(); }
void HostConsole::Beep() { host::ConsoleBeep(); }
void HostConsole::WaitForKey() { host::ConsoleWaitForKey(); }
void HostConsole::Flush() { host::ConsoleFlush(); }

}  // namespace indexer
