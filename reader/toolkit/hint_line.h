// The hint line without an immediate display update.  ShowHint shows the
// screen at once, which is right for a hint that announces work ("Please
// wait..."); the hints that only tell the user what a key did are shown with
// everything else at the next pause, so a burst of keys costs one display
// update instead of one per key.
#pragma once

#include <string_view>

#include "reader/toolkit/ui_context.h"

namespace zdt {

// Row 25: exactly 80 characters of text, blank padded, in the bar colours.
void PutHint(UiContext& ui, std::string_view text);
// A hint that announces work ("Please wait"): shown at once, unless keys
// are waiting already; then the user is ahead of the screen, and the hint
// is shown with the rest at the next pause.
void AnnounceHint(UiContext& ui, std::string_view text);

}  // namespace zdt
