#include "reader/views/about_box.h"

#include <algorithm>

#include "host/basic_text.h"
#include "host/environment.h"
#include "reader/toolkit/screen.h"
#include "reader/views/text_viewer.h"

namespace zdt {

void AboutBox(ReaderState& state, int wait) {
  UiContext& ui = state.ui;
  // A repaint still owed would come at the first pause and wipe the box.
  if (wait == 1 && ui.redrawPending) {
    ScrollTextWindow(state, 0);
    ui.redrawPending = 0;
  }
  CentredBoxes centred(ui);
  HidePointer(ui);
  DrawBox(ui, 4, 11, 60, state.aboutCount + 13, "ABOUT ZDT", 1);
  const int n = std::min(static_cast<int>(state.moduleTitle.size()), 58);
  WriteAt(ui, 6, 41 - n / 2, host::Left(state.moduleTitle, n), kBarFore, kBoxBack);
  int row = 6;
  for (int i = 1; i <= state.aboutCount; ++i)
    WriteAt(ui, ++row, 13, state.aboutLines[i], kBarFore, kBoxBack);
  row += 2;
  const std::string product = kProductTitle;
  WriteAt(ui, row, 41 - static_cast<int>(product.size()) / 2, product, kBarFore, kBoxBack);
  row += 4;
  WriteAt(ui, row, 26, "Available memory" + host::NumberText(host::AvailableMemory()) + "bytes",
          kBarFore, kBoxBack);
  if (wait == 1) {
    row += 2;
    WriteAt(ui, row, 11, BoxSeparator(58), kBarFore, kBoxBack);
    const int okRow = row + 1;
    WriteAt(ui, okRow, 35, std::string(" ") + kFocusLeft + "   OK   " + kFocusRight, kBarFore,
            kBoxBack);
    CursorOff(ui);
    ShowPointer(ui);
    // A new size of the terminal waits until the box is closed, as it does
    // for the dialogs: the box stays where the pointer finds it.
    BoxShown shown(ui);
    for (;;) {
      const int key = ReadKey(ui, 0, 0);
      if (key == key::kEnter) break;
      if (key == key::kLeftClick && ui.mousePresent && PointerRow(ui) == okRow) {
        const int column = PointerColumn(ui);
        if (column >= 37 && column <= 44) break;
      }
    }
    RepaintAfterBox(state);
    return;  // the pointer is shown already
  }
  ShowPointer(ui);
}

}  // namespace zdt
