// The two arguments every program of the kit answers the same way, without
// a terminal, so that they work in a pipe or a script: exactly "--help" or
// "--version" as the only argument.
#pragma once

#include <string_view>

namespace host {

// Prints the usage (for --help) or "PROGRAM VERSION" (for --version) on
// standard output and returns true when the command line is one of them;
// otherwise returns false and prints nothing.
bool AnswerStandardOption(int argc, char** argv, std::string_view program, std::string_view usage);

}  // namespace host
