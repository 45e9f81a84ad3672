// A run of the program's work in a child process of its own that Ctrl+C
// has already asked to stop: the handlers are in place and SIGINT has been
// noted before run starts, so the run stops at its first look.  The note is
// the process's for good, which is why the run gets a process of its own.
// Only tests include this.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "host/interrupts.h"

namespace test_support {

// run's result as the child's exit status, or -1 when the child did not
// exit by itself.
inline int ExitStatusOfInterruptedRun(const std::function<int()>& run) {
  const pid_t child = fork();
  if (child == 0) {
    host::CatchInterrupts();
    if (raise(SIGINT) != 0) _exit(125);  // no run that was not interrupted
    _exit(run());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace test_support
