/*
 * Fills the bottom row to its full width, so a shorter hint leaves nothing of a longer one, and
 * lets waiting keys decide between deferred and immediate display.
 */
#include "reader/toolkit/hint_line.h"

#include "host/basic_text.h"
#include "reader/toolkit/screen.h"

namespace zdt {

void PutHint(UiContext& ui, std::string_view text) {
  ScreenPlaces places(ui);
  CursorOff(ui);
  WriteAt(ui, ui.rows, 1, host::PadRight(text, ui.columns), kBarFore, kBarBack);
}

void AnnounceHint(UiContext& ui, std::string_view text) {
  if (ui.backend.KeyWaiting())
    PutHint(ui, text);
  else
    ShowHint(ui, text);
}

}  // namespace zdt
