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

// The command a key read by the main loop stands for.  Outside the notepad
// the keys that less and info users reach for first, which the key table
// leaves unused, give the reader's commands: / FIND, n find again, q Exit,
// Space and b a page down and up, g and G the first and last line, ? the
// help book.  Every other code, and every key in the notepad (where they
// are text), stands for itself.
int CommandOfKey(const ReaderState& state, int code);

}  // namespace zdt
