// Ctrl+C and its kin in the batch programs (zdk, zdkindex).
//
// Killed outright, a build would leave its temporaries behind it: the files
// it had begun beside the old book, a fresh book's first files, the work
// files.  From CatchInterrupts on, the first SIGINT, SIGTERM or SIGHUP is
// only noted, and the program stops at its next look (ThrowIfInterrupted)
// by the way every failure stops it, its own clean-up included.  A second
// one ends the program at once, as the signal would have.
#pragma once

#include <signal.h>

namespace host {

// What ThrowIfInterrupted throws: the signal that asked the program to stop.
struct Interrupted {
  int signal;
};

// Installs the handlers (again harmlessly).
void CatchInterrupts();
// The signal noted, or 0.
int PendingInterrupt();
// Throws Interrupted when a signal has been noted.
void ThrowIfInterrupted();

// Holds SIGINT, SIGTERM and SIGHUP back while it lives, for a few calls
// that must all be made once the first is (a second Ctrl+C would otherwise
// end the program between them); one sent meanwhile arrives at its end.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace host
