// File > Save: the SAVE dialog around ExportModule and ExportSelection
// (saving.h): text for use elsewhere, under the name typed (UserFileName).
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// The SAVE dialog (code::kSave and key::kShiftF10): a file name and
// "Current module" or "Selected text"; asks before overwriting; reports on
// the hint line and, when writing failed, with "Error: unable to save"
// (topic 9).  True when the current module (not a selection) was saved.
bool SaveDialog(ReaderState& state);

}  // namespace zdt
