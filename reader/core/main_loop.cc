/*
 * Runs the reader by turning menu choices, keys and clicks into command codes and carrying them
 * out one at a time. MainLoop waits for a code that is not zero, from the menu when ui.menuMode is
 * set and otherwise from the keyboard or mouse, and hands it to DispatchCommand. Both sources
 * share one set of codes, so a menu entry and a key can lead to the same case. Commands open a
 * menu by setting ui.menuMode, which takes effect on the loop's next turn.
 */
#include "reader/core/main_loop.h"

#include <string>

#include "common/file_utils.h"
#include "common/mouse_keyboard.h"
#include "reader/core/about_box.h"
#include "reader/core/hint_line.h"
#include "reader/core/list_editing.h"
#include "reader/core/module_loader.h"
#include "reader/core/navigation.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/ui/dialogs.h"
#include "reader/ui/menus.h"
#include "reader/ui/notepad.h"
#include "reader/ui/screen.h"
#include "reader/ui/text_viewer.h"

namespace zdt {

namespace {

constexpr int kHelpCode = key::kF1;
constexpr int kAboutCode = 1030;
constexpr int kAppendToNotepadCode = 903;

// For use after another document may have come into the window, when the frame has to be drawn
// anew along with the text.
void Redraw(ReaderState& state) {
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
}

void ShowHelpBook(ReaderState& state) {
  std::string help = state.helpBook;
  // Tested before anything is changed, so a missing help book leaves the document, the selection
  // and the back stack as they were.
  if (common::FileExists(help) == 0) {
    MessageBoxHelp(state.ui, "Detailed help is not available", 2);
    return;
  }
  state.selectionActive = false;
  PushBack(state);
  state.lineCount = LoadModule(state, state.helpBook);
  DrawTextFrame(state);
  KeepCursorInView(state);
  ScrollTextWindow(state, 0);
}

// The right button: back, once it has been let go.
void BackByMouse(ReaderState& state) {
  state.selectionActive = false;
  // Waits until no button is reported down; otherwise a button still held could be read as a
  // further command and go back more than once.
  while (common::MouseButtons(state.ui.Mouse(), 0) != 0) {
  }
  GoBack(state);
  Redraw(state);
}

// Alt+F, Alt+E, Alt+V, Alt+S, Alt+N, Alt+H open menus 1 ... 6.
int MenuOfAltKey(int code) {
  switch (code) {
    case key::kAltF:
      return 1;
    case key::kAltE:
      return 2;
    case key::kAltV:
      return 3;
    case key::kAltS:
      return 4;
    case key::kAltN:
      return 5;
    case key::kAltH:
      return 6;
  }
  // Zero means no menu, and DispatchCommand then goes on to its other commands.
  return 0;
}

}  // namespace

// The order of the tests matters: text keys first, then the viewer's own keys, then the menus, and
// the switch gets what is left.
void DispatchCommand(ReaderState& state, int code) {
  UiContext& ui = state.ui;
  ui.lastKey = code;
  // Outside the notepad these keys are dropped here, so neither the viewer nor the switch sees
  // them.
  if (code == key::kBackspace || (code >= key::kSpace && code <= 127)) {
    if (InNotepad(state)) TypeKey(state, code);
    return;
  }
  if (HandleViewerKey(state, code)) return;
  if (const int menu = MenuOfAltKey(code)) {
    // The menu is not run here; MainLoop does so when it next asks for a command.
    ui.menuMode = 1;
    state.currentMenu = menu;
    return;
  }
  switch (code) {
    case key::kEnter:
      if (InNotepad(state))
        TypeKey(state, code);
      else
        FollowLinkAtCursor(state);
      break;
    case key::kTab:
      HopToNextLink(state);
      break;
    case key::kShiftTab:
      HopToPreviousLink(state);
      break;
    case key::kCtrlY:
      // In other documents the key deletes nothing, and just the view is brought up to date.
      if (InNotepad(state) || state.currentFile == state.bookmarkFile ||
          state.currentFile == state.historyFile)
        DeleteCursorLine(state);
      KeepCursorInView(state);
      ScrollTextWindow(state, 0);
      break;
    case key::kDel:
      if (InNotepad(state)) DeleteAtCursor(state);
      break;
    case key::kIns:
      // Flips between 0 and 1.
      ui.insertMode = 1 - ui.insertMode;
      break;
    case key::kF10:
      ui.menuMode = 1;
      break;
    case kHelpCode:
      ShowHelpBook(state);
      break;
    case key::kCtrlS:
      state.selectionActive = false;
      // The settings are shared: what is chosen here is the starting point for FindDialog and is
      // what FindNext looks for.
      state.searchSettings = SearchDialog(state, state.searchSettings);
      ScrollTextWindow(state, 0);
      break;
    case key::kCtrlF:
      state.selectionActive = false;
      state.searchSettings = FindDialog(state, state.searchSettings);
      break;
    case key::kCtrlG:
    case key::kF3:
      state.selectionActive = false;
      if (FindNext(state, state.searchSettings) == 0)
        MessageBoxHelp(ui, "No more matches found", 4);
      ScrollTextWindow(state, 0);
      break;
    case key::kEsc:
      state.selectionActive = false;
      GoBack(state);
      Redraw(state);
      break;
    case key::kRightHeld:
      BackByMouse(state);
      break;
    case key::kF5:
      PreviousModule(state);
      ScrollTextWindow(state, 0);
      break;
    case key::kF6:
      NextModule(state);
      break;
    case key::kF7:
      PreviousReference(state);
      break;
    case key::kF8:
      NextReference(state);
      break;
    case key::kCtrlHome:
      if (state.backDepth > 0) {
        // Lowering the depth first makes GoBack take the bottom entry of the stack: from depth 5,
        // the four entries above it are skipped. With an empty stack the key does nothing.
        state.backDepth = 1;
        GoBack(state);
        Redraw(state);
      }
      break;
    case key::kAltC:
      // LoadModule returns the line count of the document then in the buffer, so the assignment
      // also holds when the file is missing or already shown. Unlike for the help book, no place
      // is pushed first.
      state.lineCount = LoadModule(state, state.mainFile);
      Redraw(state);
      break;
    case kAboutCode:
      AboutBox(state, 1);
      break;
    case key::kCtrlT:
      // Cut outside the notepad only warns.
      if (InNotepad(state))
        CutSelection(state);
      else
        Beep(ui);
      break;
    case key::kCtrlC:
      CopySelection(state);
      break;
    case kAppendToNotepadCode:
      AppendSelectionToNotepad(state);
      break;
    case key::kShiftIns:
      if (InNotepad(state)) PasteClipboard(state);
      break;
    default:
      // 999 ends the loop; 1, 1024, 1027 and unbound keys do nothing.
      break;
  }
}

void MainLoop(ReaderState& state) {
  UiContext& ui = state.ui;
  for (;;) {
    ui.commandCode = 0;
    // A menu left without a choice gives 0, and the loop then goes on to read keys.
    while (ui.commandCode == 0) {
      if (ui.menuMode) {
        PutHint(ui, "F1=help    Enter=accept    Escape=cancel");
        int entry = 1;
        ui.commandCode = RunMenu(state, state.currentMenu, entry);
        // Cleared before the command is carried out, so that F10 or an Alt key can set it again
        // for the next turn.
        ui.menuMode = 0;
      } else {
        UpdateCursor(state);
        ui.commandCode = ReadKey(ui, 0, 0);
        // The click is handled at once; if the code is still not zero afterwards, it goes on to
        // DispatchCommand like a key.
        if (ui.commandCode == key::kLeftClick) HandleViewerClick(state, ui.commandCode);
      }
    }
    // The menu's hint is cleared before the command runs, not after, so a hint the command itself
    // puts up, as LoadModule does, stays visible.
    PutHint(ui, "");
    DispatchCommand(state, ui.commandCode);
    // Tested after the dispatch and on the shared field, so a command that sets it to kExit while
    // running ends the loop as well.
    if (ui.commandCode == code::kExit) return;
  }
}

}  // namespace zdt
