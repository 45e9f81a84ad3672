// The reader's error traps.
//
// Run-time failures arrive as host::RunError (carrying the error number of
// the error tables) or as an allocation failure (error 7).  Four traps:
//   - OutOfMemoryTrap, while the tables are set up at start-up: the screen is
//     cleared, "Insufficient memory to run Zendrake" and "Unload any TSRs or
//     other programs and try again" are written and the program ends at once
//     (status 2);
//   - CriticalErrorTrap, everywhere else: the critical-error screen, a key,
//     the terminal restored, exit status 2;
//   - FlagErrorTrap, around the few file operations that handle their own
//     failure: a failure sets ui.errorFlag to 99 and the operation goes on
//     after the guarded statements;
//   - IgnoreErrorTrap, around reading the configuration file.
//
// A failure cannot resume at the statement after the failing one in C++;
// the guarded statements are given as one callable, and a failure ends that
// callable.  Callers keep each guarded callable to the statements the trap
// is meant to cover.
#pragma once

#include <exception>
#include <new>
#include <utility>

#include "host/run_error.h"
#include "reader/toolkit/ui_context.h"

namespace zdt {

constexpr int kErrorFlagFailed = 99;
constexpr int kTrapExitStatus = 2;

// The critical-error screen: cleared, then "ZDT.EXE Critical Error in
// function -" CommandCode, "Error Number is " 9000 + code, "Line " line (when
// not 0), "Position " LastKey (when not 0), "Press any key to exit"; waits
// for one key when the input is a terminal (a headless script with no key
// left does not wait).  Returns; CriticalErrorTrap ends the program.
void ShowCriticalErrorScreen(UiContext& ui, int failureCode, int line = 0);
// The screen, then the terminal restored, the lines repeated on standard
// error (they would vanish with the full-screen display), exit status 2.
[[noreturn]] void CriticalErrorTrap(UiContext& ui, int failureCode, int line = 0);

// The two lines on the cleared screen (ui may be null while no screen
// exists yet: then they go to standard output).
void ShowOutOfMemoryMessage(UiContext* ui);
[[noreturn]] void OutOfMemoryTrap(UiContext* ui);

// Runs setup under the out-of-memory trap: any failure in it ends the program
// with the out-of-memory message.
template <class F>
void WithOutOfMemoryTrap(UiContext* ui, F&& setup) {
  try {
    std::forward<F>(setup)();
  } catch (const std::bad_alloc&) {
    OutOfMemoryTrap(ui);
  } catch (const host::RunError&) {
    OutOfMemoryTrap(ui);
  }
}

// The failure code of a fault that the C++ library reports by an exception
// of its own (an index out of range, a string too long, ...), so that it
// still ends on the critical-error screen rather than in a crash.
int FailureCodeOf(const std::exception& fault);

// Runs body under the critical-error trap.
template <class F>
void WithCriticalErrorTrap(UiContext& ui, F&& body) {
  try {
    std::forward<F>(body)();
  } catch (const host::RunError& error) {
    CriticalErrorTrap(ui, error.Number());
  } catch (const std::exception& fault) {
    CriticalErrorTrap(ui, FailureCodeOf(fault));
  }
}

// ErrorFlag = 0, the guarded statements; a failure sets ErrorFlag to 99.
template <class F>
void FlagErrorTrap(UiContext& ui, F&& guarded) {
  ui.errorFlag = 0;
  try {
    std::forward<F>(guarded)();
  } catch (const host::RunError&) {
    ui.errorFlag = kErrorFlagFailed;
  }
}

// The guarded statements; a failure is ignored.
template <class F>
void IgnoreErrorTrap(F&& guarded) {
  try {
    std::forward<F>(guarded)();
  } catch (const host::RunError&) {
  }
}

}  // namespace zdt
