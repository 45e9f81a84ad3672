// The main loop: one code at a time from the keyboard and mouse or from a
// menu, dispatched to the command it names.  Codes that name nothing (and
// the commands of features this reader does not have yet) do nothing, as an
// unbound key does.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// Runs until File > Exit (code::kExit) has been dispatched.
void MainLoop(ReaderState& state);
void DispatchCommand(ReaderState& state, int code);

}  // namespace zdt
