// The builder zdk: one object file into a compiled book directory.
//
//   zdk [COMMAND-FILE] [/B=level]
//
// Exit status: 0 after a complete run, 1 after an "Error: ..." refusal or a
// fatal error, 2 after the critical error handler, 128 + the signal after
// an interrupt (host/interrupts.h) that stopped the build.
#pragma once

#include <string>
#include <vector>

#include "host/console_port.h"

namespace builder {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitCritical = 2;

// arguments: the command line without the program's own name.
// catchInterrupts: from the first file the build writes on, Ctrl+C (SIGINT,
// SIGTERM, SIGHUP) stops the build as a failure does, so that it leaves
// nothing behind; before then (the questions) it ends the program at once.
int RunBuilder(const std::vector<std::string>& arguments, host::Console& console, bool catchInterrupts = false);

}  // namespace builder
