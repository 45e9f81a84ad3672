/*
 * Installs the three repaint actions; they capture state by reference, so it must outlive them and
 * not move.
 */
#include "reader/views/attach_views.h"

#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"

namespace zdt {

void AttachViews(ReaderState& state) {
  state.ui.idleRepaint = [&state] { IdleRepaint(state); };
  state.ui.repaintTextWindow = [&state] { RepaintAfterBox(state); };
  state.repaintText = [&state] { ScrollTextWindow(state, 0); };
}

}  // namespace zdt
