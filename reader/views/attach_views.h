// The views hooked into the reader's state: the repaint actions that the
// toolkit (UiContext::idleRepaint, UiContext::repaintTextWindow) and the
// logic below the views (ReaderState::repaintText) call.  Start-up does this
// before anything is drawn; a state without it draws no text window of its
// own accord.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// idleRepaint: the notepad's rewrap, then ScrollTextWindow (0);
// repaintTextWindow: RepaintAfterBox; repaintText: ScrollTextWindow (0).
void AttachViews(ReaderState& state);

}  // namespace zdt
