// What every program of the kit does the same way with its command line and
// its end, without a terminal, so that it works in a pipe or a script:
//
//   --help and --version as the only argument print the usage or
//   "PROGRAM VERSION" on standard output;
//   an argument that begins with "-" and is not an option of the program is a
//   usage error: "PROGRAM: unknown option ARG" and the usage's first line on
//   standard error, exit status 2 (as for every other usage error);
//   "--" ends the options: every argument after it is a name;
//   what a program writes to standard output is checked when it ends: a lost
//   write gives "PROGRAM: cannot write standard output: WHY" and status 1.
#pragma once

#include <optional>
#include <string_view>

namespace host {

constexpr int kExitUsage = 2;

// The exit status when the command line is --help or --version (0, or 1
// when it could not be written); nothing otherwise, and nothing printed.
std::optional<int> AnswerStandardOption(int argc, char** argv, std::string_view program, std::string_view usage);

// An argument in the form of an option: "-" followed by anything ("-"
// alone names standard input or output, "--" ends the options).
bool LooksLikeOption(std::string_view argument);

// "PROGRAM: problem" and the first line of usage on standard error; the
// usage error's exit status.
int UsageError(std::string_view program, std::string_view problem, std::string_view usage);

// Closes standard output: status as it is, or 1 (with the message) when
// something written to it was lost.  Called once, as the program ends.
int FinishOutput(std::string_view program, int status);

}  // namespace host
