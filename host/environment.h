// The process's surroundings: environment variables, directories, memory,
// and whether the standard streams are terminals.
#pragma once

#include <string>
#include <string_view>

namespace host {

// ENVIRON$: the value, or "" when the variable is not set.  Backslashes are
// left alone; callers that take a path from it read them as separators.
std::string GetEnvironment(std::string_view name);
// The directory of the running executable, ending in "/"; "" when the host
// cannot tell.
std::string ProgramDirectory();
// The working directory, ending in "/".
std::string WorkingDirectory();
// Bytes of memory available to the program (MemAvailable).
long long AvailableMemory();
bool StdinIsTerminal();
bool StdoutIsTerminal();

}  // namespace host
