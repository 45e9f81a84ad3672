// The progress display every phase uses, and the builder's messages.
//
// On a terminal, ShowPhase draws a 60-column double-line box on rows 12-16
// from column 10 with the title over its top line, and ShowProgress fills the
// track on row 14 with a bar of up to 58 cells.  Elsewhere each title is one
// line, printed the first time it is shown, and the bar is not drawn.
#pragma once

#include <string>

#include "builder/builder_state.h"

namespace builder {

constexpr int kBoxTop = 12;
constexpr int kBoxLeft = 10;
constexpr int kBarCells = 58;
constexpr int kTitleWidth = 57;
constexpr int kWarningRow = 22;

void ShowPhase(BuilderState& state, const std::string& title);
void ShowProgress(BuilderState& state, long long current, long long total);
// Text for row 22 or 23 at a column (terminal only).
void ShowWarning(BuilderState& state, int row, int column, const std::string& text);
// A warning as one plain line: the message line (Console::WriteMessage),
// and kept for the repetition after the final clear of a terminal.
void NoteWarning(BuilderState& state, const std::string& line);
// A line of the screen (terminal only) that is also a message line.
void ShowMessageLine(BuilderState& state, const std::string& line);
// Blanks the row (terminal only).
void ClearRow(BuilderState& state, int row);
// "Error: " + message and a beep: the orderly refusals of the settings checks.
void Refuse(BuilderState& state, const std::string& message);
// "Error: " + message on a new line and a beep: FatalError.
void FatalError(BuilderState& state, const std::string& message);

}  // namespace builder
