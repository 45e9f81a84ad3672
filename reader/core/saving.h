// Saving a document as plain text: File > Save, and the notepad when it is
// left.
//
// A plain-text file holds the document without link markup: the module's
// title on the first line, then every line of the document as stored (90
// characters, trailing blanks kept) with the link marks removed, each line
// ended by CR LF.  The notepad's own file starts with ESC "T" so that its
// first line is a title control line again when it is loaded.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// The SAVE dialog (code::kSave and key::kShiftF10): a file name and "Current module" or
// "Selected text"; asks before overwriting; reports on the hint line and,
// when writing failed, with "Error: unable to save" (topic 9).
void SaveDialog(ReaderState& state);

// Writes the document shown to file (repaints the text window and shows
// "Saving. Please wait." first).  Returns 0 when written, non-zero (99)
// when the file could not be created or written.
int SavePlainText(ReaderState& state, const std::string& file);

}  // namespace zdt
