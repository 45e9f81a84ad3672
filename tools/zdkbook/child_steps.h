// Running the builder and the index builder quietly.  The host layer starts
// programs without a shell and without redirection, so a program runs behind
// a fixed /bin/sh script that changes into its directory, reads no terminal (a
// program waiting for a key would hang the run) and writes to a log; every
// name reaches the script as an argument of its own, never as script text.
#pragma once

#include <string>
#include <vector>

namespace zdkbook {

// Runs program with arguments in directory, standard input from /dev/null,
// standard output and error to log (a path from directory); its exit status,
// 126 when the directory cannot be entered, 127 when the program cannot run.
int RunLogged(const std::string& directory, const std::string& log, const std::string& program,
              const std::vector<std::string>& arguments);

}  // namespace zdkbook
