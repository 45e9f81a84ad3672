// The hint line and the message box as the reader's logic uses them.  They
// go to the screen toolkit when the state has a screen; the hint text is
// also kept in the state.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace reader {

void Hint(ReaderState& state, const std::string& text);
// The standard message box with OK and HELP; HELP shows the topic.
void Message(ReaderState& state, const std::string& text, int topic);

}  // namespace reader
