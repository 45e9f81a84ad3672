// Selected text to a plain-text file: the clipboard ({ZDT}EDT.TMP), the
// notepad ({ZDT}NOT.TMP) or a file saved with "Selected text".
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Appends the selection to file, creating it when it is missing.  A
// selection within one line is written as one line of exactly its columns;
// a selection over several lines as each line's first TextWidth characters,
// trailing blanks kept.  Link marks are removed from every line written.
// Returns 0 when done (or when nothing is selected: then nothing is
// written), 99 when the file could not be opened or written.
int AppendSelection(ReaderState& state, const std::string& file);

}  // namespace zdt
