// The builder zdk: one object file into a compiled book directory.
//
//   zdk [COMMAND-FILE] [/B=level]
//
// Exit status: 0 after a complete run, 1 after an "Error: ..." refusal or a
// fatal error, 2 after the critical error handler.
#pragma once

#include <string>
#include <vector>

#include "host/console_port.h"

namespace builder {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitCritical = 2;

// arguments: the command line without the program's own name.
int RunBuilder(const std::vector<std::string>& arguments, host::Console& console);

}  // namespace builder
