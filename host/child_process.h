// Starting another program and waiting for it, as the reader does for the
// picture viewer and for programs a book links to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Runs program (a path, searched nowhere) with the given arguments, without
// a shell, and waits for it to end.  The child gets the terminal as it is;
// while it runs, Ctrl+C and Ctrl+\ reach only the child.  Returns the
// child's exit status, 128 + the signal that ended it, 127 when the program
// could not be executed (the child then says why on standard error, as a
// shell would), or -1 when no child could be made.
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments);

// The text in single quotes for /bin/sh, each embedded ' written as '\'',
// so that no character of it can change the command.
std::string ShellQuote(std::string_view text);

// Runs one command line through /bin/sh -c and waits (as RunAndWait).
int RunShellCommand(const std::string& commandLine);

}  // namespace host
