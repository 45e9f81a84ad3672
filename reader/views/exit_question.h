// The question before Exit when the notepad holds notes that are not saved
// anywhere: the notepad file is a work file, removed at Exit, so notes the
// user has not saved with File > Save would be gone.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// The notepad (shown, or its file) holds a line that is not blank.
bool NotepadHoldsNotes(ReaderState& state);

// File > Exit and q: true when the reader may end.  With notes not saved
// anywhere it asks "The notepad holds notes. Save them?": Save... opens the
// notepad (when another document is shown) and the SAVE dialog, and the
// reader ends once they are saved; Discard ends it; Cancel (and Esc) goes
// on; Help shows topic 18.
bool ConfirmExit(ReaderState& state);

}  // namespace zdt
