// Pop-up help: short texts from ZDTPOP.HLP in a window over the text window.
//
// The file (ui.popupHelpFile, found at start-up) is read afresh for every
// request.  A line beginning ESC "H" starts a topic, the rest of the line
// being its number; the lines after it, up to the next topic line with
// another number, are its text, each shown as 40 characters.  Only the first
// occurrence of a topic counts, a repeated topic line right after its text
// continues it, text after the last topic line belongs to it, and at most 35
// lines are used.  A missing file or topic shows a fixed fall-back text.
//
// The window: DrawBox top 4, left 19, width 42, up to 15 text rows, title
// "HELP", an OK button; Up / Down and the two marks 0x18 / 0x19 scroll a
// longer text; Enter, Esc or a click on OK close it.  The caller repaints
// what the window covered (ui.textWindow->RepaintAfterBox).
#pragma once

#include <string>
#include <vector>

#include "reader/toolkit/ui_context.h"

namespace zdt {

constexpr int kPopupMaxLines = 35;
constexpr int kPopupVisibleRows = 15;
constexpr int kPopupLineWidth = 40;

void ShowPopupHelp(UiContext& ui, int topic);

// The text of a topic as the window shows it (lines of 40 characters), the
// fall-back text when the file or the topic is missing or empty.
std::vector<std::string> ReadPopupTopic(const std::string& fileName, int topic);

}  // namespace zdt
