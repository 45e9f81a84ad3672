// Running the builder and the index builder quietly, through the kit's child
// runner: in the directory they work in, reading no terminal (a program
// waiting for a key would hang the run), writing to a log, in a process
// group of their own.  A Ctrl+C (or SIGTERM, SIGHUP) that zdkbook notes
// while one runs is passed on to it once; the program then stops by its own
// clean-up, and zdkbook by its own after it.
#pragma once

#include <string>
#include <vector>

namespace zdkbook {

struct StepResult {
  bool started = false;
  // Not started: "program: reason".
  std::string failure;
  // Started: its exit status, or 128 + the signal that ended it.
  int status = 0;
};

// Runs program with arguments in directory, standard input from /dev/null,
// standard output and error to log (a path as the caller names it).
StepResult RunLogged(const std::string& directory, const std::string& log,
                     const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zdkbook
