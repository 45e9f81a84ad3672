/*
 * Builds the shared state with its tables at full size, and lets core code repaint the text window
 * whether or not the views have supplied one.
 */
#include "reader/core/reader_state.h"

#include "host/basic_text.h"
#include "reader/toolkit/screen.h"

namespace zdt {

ReaderState::ReaderState(host::DisplayBackend& display)
    : ui(display), aboutLines(kMaxAboutLines + 1, host::Space(kAboutLineWidth)) {}

// One element more than the count in each, so that titles and entries are indexed from 1.
Menus::Menus()
    : titles(kMenuCount + 1), entries(kMenuCount + 1, std::vector<MenuEntry>(kMenuEntries + 1)) {}

void ClearDocument(ReaderState& state) {
  state.document.Clear();
  state.view.topLine = 1;
  state.view.bottomLine = 1;
}

namespace {

class NoWindow : public TextWindow {
 public:
  void Repaint() override {}
  void RepaintAfterBox() override {}
  void IdleRepaint() override {}
  void RepaintWhenIdle() override {}
};

}  // namespace

TextWindow& WindowOf(ReaderState& state) {
  // Callers get a reference in either case and need no null check.
  static NoWindow none;
  return state.ui.textWindow != nullptr ? *state.ui.textWindow : none;
}

void RepaintText(ReaderState& state) { WindowOf(state).Repaint(); }

}  // namespace zdt
