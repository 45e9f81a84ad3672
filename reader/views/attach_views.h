// The views hooked into the reader's state: the text viewer as the text
// window (text_window.h) that the toolkit (ReadKey's idle repaint, the
// boxes removed) and the logic below the views (RepaintText) ask to repaint.
// Start-up does this before anything is drawn; a state without it draws no
// text window of its own accord.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// IdleRepaint: the notepad's rewrap, then ScrollTextWindow (0);
// RepaintAfterBox: RepaintAfterBox; Repaint: ScrollTextWindow (0).
void AttachViews(ReaderState& state);

}  // namespace zdt
