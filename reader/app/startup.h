// The beginning and the end of a run of the reader.
#pragma once

#include <string>

#include "reader/app/start_place.h"
#include "reader/core/reader_state.h"

namespace zdt {

// Exit statuses of the reader.
constexpr int kExitNormal = 0;
constexpr int kExitMainFileMissing = 1;

// Start-up (banner, menus, book files, the table of contents, the first
// hint), the main loop, and the exit sequence.  Returns the exit status:
// 0 after Exit, 1 when the table of contents is missing (then only the two
// error lines are on the screen and no work file has been touched).
// Run-time failures go to the critical-error trap, which ends the program.
// place: where to go from the contents first (start_place.h).
int RunReader(ReaderState& state, const std::string& commandTail,
              const std::string& programDirectory, const StartPlace& place = {});

// Start-up up to the first hint, without the main loop: the views hooked
// into the state (AttachViews) first; false (and the two error lines on the
// screen) when the table of contents is missing.  Runs
// outside the critical-error trap; RunReader puts it inside.
bool StartReader(ReaderState& state, const std::string& commandTail,
                 const std::string& programDirectory);

// Work files and the run's directory deleted (work_files.h), the screen cleared in white on black,
// the terminal restored.
void ExitReader(ReaderState& state);

// A signal that ends the reader (a hang-up, SIGTERM, SIGINT): the notepad
// shown and the bookmark list shown are written to their files, and the
// run's directory is left for the next start to continue (work_files.h).
void KeepNotesForNextRun(ReaderState& state);
// The first hint: that the notes, or the history, of a run that ended
// without Exit are continued; otherwise how to follow a link.
std::string ContinuedRunHint(const BookFiles& files);

// The two lines of the missing-book stop.
std::string MainFileMissingLine(const ReaderState& state);
inline constexpr const char* kUnableToContinue = "Unable to continue";

}  // namespace zdt
