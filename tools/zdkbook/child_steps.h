// What zdkbook asks of other programs: making and removing its directories
// and running the builder and the index builder quietly.  The host layer
// starts programs without a shell and has no call for directories, so the
// directories are made by mkdir and rmdir, and a program runs behind a fixed
// /bin/sh script that changes into its directory, reads no terminal (a
// program waiting for a key would hang the run) and writes to a log; every
// name reaches the script as an argument of its own, never as script text.
#pragma once

#include <string>
#include <vector>

namespace zdkbook {

// mkdir (-p with parents); true when it succeeded.
bool MakeDirectory(const std::string& path, bool parents);
bool RemoveDirectory(const std::string& path);

// Runs program with arguments in directory, standard input from /dev/null,
// standard output and error to log (a path from directory); its exit status,
// 126 when the directory cannot be entered, 127 when the program cannot run.
int RunLogged(const std::string& directory, const std::string& log, const std::string& program,
              const std::vector<std::string>& arguments);

}  // namespace zdkbook
