// The menu bar on row 1 and its pull-down boxes.  Choosing an entry runs
// nothing: RunMenu returns the entry's command code, which the main loop
// dispatches exactly as a key (most entries carry the code of the key named
// in their label).  RunMenu's own results: code::kMenuCancelled left with
// Esc or by a click in the text window, code::kMenuDisabled a separator
// chosen.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// Fills the table once at start-up; it never changes afterwards.
void BuildMenuTable(ReaderState& state);
// Row 1 with the six titles; row 25 cleared.
void DrawMenuBar(ReaderState& state);
// The open title and its box, entry highlighted (clamped into the menu).
void DrawPullDown(ReaderState& state, int menu, int entry);
// Removes an open box: title unmarked, frame line mended, window repainted.
void CloseMenu(ReaderState& state, int menu);
// Operates the open menu until a code is chosen; menu and entry follow the
// user.
int RunMenu(ReaderState& state, int& menu, int& entry);
// The menu whose title lies under (row, column) of the bar, or 0.
int MenuTitleAt(const ReaderState& state, int row, int column);

}  // namespace zdt
