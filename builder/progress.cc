#include "builder/progress.h"

#include <algorithm>

#include "host/basic_text.h"
#include "host/interrupts.h"

namespace builder {

namespace {

constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA', kTrack = '\xB1', kBar = '\xDB';

}  // namespace

void ShowPhase(BuilderState& state, const std::string& title) {
  host::Console& con = state.console;
  if (!con.IsTerminal()) {
    if (state.progress.titlesPrinted.insert(title).second) con.WriteLine(title);
    return;
  }
  const std::string rule = host::RepeatChar(kBarCells, kHorizontal);
  const std::string rows[5] = {
      kTopLeft + rule + kTopRight,
      kVertical + host::Space(kBarCells) + kVertical,
      kVertical + host::RepeatChar(kBarCells, kTrack) + kVertical,
      kVertical + std::string("0%") + host::Space(24) + "50%" + host::Space(25) + "100%" + kVertical,
      kBottomLeft + rule + kBottomRight,
  };
  for (int i = 0; i < 5; ++i) {
    con.Locate(kBoxTop + i, kBoxLeft);
    con.Write(rows[i]);
  }
  std::string shown = host::Left(title, kTitleWidth);
  con.Locate(kBoxTop, 40 - static_cast<int>(shown.size()) / 2);
  con.Write(shown);
  state.progress.boxShown = true;
  state.progress.barCells = 0;
  con.Flush();
}

void ShowProgress(BuilderState& state, long long current, long long total) {
  // Every phase shows its progress as it goes: the place to stop when asked.
  host::ThrowIfInterrupted();
  if (total <= 0 || !state.progress.boxShown) return;  // the box is only drawn on a terminal
  long long cells = current <= 0 ? 0 : std::min<long long>(current * kBarCells / total, kBarCells);
  // The bar only ever grows within a phase, so drawing the new cells leaves
  // the screen exactly as redrawing the whole bar would.
  if (cells <= state.progress.barCells) return;
  host::Console& con = state.console;
  int from = std::max(state.progress.barCells, 0);
  if (from == 0) con.ShowCursor(false);
  con.Locate(kBoxTop + 2, kBoxLeft + 1 + from);
  con.Write(host::RepeatChar(static_cast<long>(cells) - from, kBar));
  state.progress.barCells = static_cast<int>(cells);
  con.Flush();
}

void ShowWarning(BuilderState& state, int row, int column, const std::string& text) {
  host::Console& con = state.console;
  if (!con.IsTerminal()) return;  // NoteWarning gives its line
  con.Locate(row, column);
  con.Write(text);
}

void NoteWarning(BuilderState& state, const std::string& line) {
  state.warnings.push_back(line);
  state.console.WriteMessage(line);
}

void ClearRow(BuilderState& state, int row) {
  if (!state.console.IsTerminal()) return;
  state.console.Locate(row, 1);
  state.console.Write(host::Space(80));
}

void ShowMessageLine(BuilderState& state, const std::string& line) {
  if (state.console.IsTerminal()) state.console.WriteLine(line);
  state.console.WriteMessage(line);
}

void Refuse(BuilderState& state, const std::string& message) {
  ShowMessageLine(state, "Error: " + message);
  state.console.Beep();
}

void FatalError(BuilderState& state, const std::string& message) {
  host::Console& con = state.console;
  if (con.IsTerminal()) {
    // Below the phase box, so the message does not land inside it.
    if (state.progress.boxShown) con.Locate(kBoxTop + 5, 1);
    con.WriteLine();
  }
  ShowMessageLine(state, "Error: " + message);
  con.Beep();
}

}  // namespace builder
