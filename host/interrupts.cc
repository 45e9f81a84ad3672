#include "host/interrupts.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace host {

namespace {

// Written by the handler, read by the program: the one thing a handler may
// safely do.
volatile std::sig_atomic_t noted = 0;

void Note(int sig) {
  if (noted != 0) {
    // Asked twice: the signal's own way out, now.  (Neither can fail for a
    // signal that has just been caught.)
    (void)signal(sig, SIG_DFL);
    (void)raise(sig);
    return;
  }
  noted = sig;
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Calls under way go on: the program looks at the note between steps.
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

int PendingInterrupt() { return noted; }

void ThrowIfInterrupted() {
  if (noted != 0) throw Interrupted{noted};
}

InterruptsHeld::InterruptsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace host
