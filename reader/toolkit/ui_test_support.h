// Test support for screens on the toolkit: a UiContext on the headless
// display, with the mouse present, and cell helpers.
#pragma once

#include <string>

#include "host/headless_backend.h"
#include "reader/toolkit/screen.h"
#include "reader/toolkit/text_window.h"
#include "reader/toolkit/ui_context.h"

namespace zdt::testing {

// A text window that counts what is asked of it.
struct CountingTextWindow : TextWindow {
  void Repaint() override { ++repaints; }
  void RepaintAfterBox() override { ++afterBox; }
  void IdleRepaint() override { ++idle; }
  void RepaintWhenIdle() override { ++owed; }
  int repaints = 0, afterBox = 0, idle = 0, owed = 0;
};

struct HeadlessUi {
  explicit HeadlessUi(bool mouse = true) : display(mouse), ui(display) { StartScreen(ui); }

  std::string Text(int row, int column, int length) const {
    return ui.screen.Text(row, column, length);
  }
  char Byte(int row, int column) const { return static_cast<char>(ui.screen.At(row, column).byte); }
  int Fore(int row, int column) const {
    return host::ForegroundOf(ui.screen.At(row, column).attribute);
  }
  int Back(int row, int column) const {
    return host::BackgroundOf(ui.screen.At(row, column).attribute);
  }

  host::HeadlessBackend display;
  UiContext ui;
};

}  // namespace zdt::testing
