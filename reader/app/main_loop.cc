/*
 * Takes one code at a time from the open menu or from the keyboard and mouse, and runs the command
 * it stands for. MainLoop collects the code, CommandOfKey first turning reader shortcuts into
 * commands, and DispatchCommand runs Dispatch between the two notepad hooks. Control flows back
 * through the shared UI state: a command that sets menuMode makes the next turn open a menu, and
 * commandCode, read again after the dispatch, decides whether the loop ends. Commands that leave a
 * document push the place or go back before they redraw, since loading replaces the current
 * document.
 */
#include "reader/app/main_loop.h"

#include <algorithm>
#include <string>

#include "common/file_utils.h"
#include "common/mouse_keyboard.h"
#include "reader/core/bookmarks.h"
#include "reader/core/document_cursor.h"
#include "reader/core/list_editing.h"
#include "reader/core/module_loader.h"
#include "reader/core/notepad_editing.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"
#include "reader/views/about_box.h"
#include "reader/views/index_entry_dialog.h"
#include "reader/views/list_views.h"
#include "reader/views/menus.h"
#include "reader/views/navigation.h"
#include "reader/views/notepad.h"
#include "reader/views/printing.h"
#include "reader/views/save_dialog.h"
#include "reader/views/exit_question.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr const char* kDeleteLineHint = "Hint: press Ctrl+Y to delete a line";

// The current document is this work file (an unset name matches nothing).
bool Showing(const ReaderState& state, const std::string& file) {
  return !file.empty() && state.currentFile == file;
}

// Del: in the notepad at the cursor; in the bookmarks, the history and the
// search results only over a selection of several lines, and the history
// and the results are written back at once.
void DeleteKey(ReaderState& state) {
  // False for a selection inside one line: anchor 4 with the cursor on 4 deletes nothing in a
  // list, anchor 4 with the cursor on 6 does.
  const bool severalLines =
      state.view.selectionActive && state.view.cursorLine != state.view.selAnchorLine;
  if (InNotepad(state)) {
    DeleteAtCursorAsking(state);
  } else if (Showing(state, state.files.bookmarkFile)) {
    if (severalLines) DeleteAtCursorAsking(state);
  } else if (Showing(state, state.files.historyFile) || Showing(state, state.files.resultsFile)) {
    if (severalLines) {
      // Copied before the deletion, so the list written back is the one that was showing when Del
      // was pressed.
      const std::string file = state.currentFile;
      DeleteAtCursorAsking(state);
      SaveWithLinks(state, file);
    }
  }
}

// Frame first, then the text inside it; the 0 repaints the window without scrolling it.
void Redraw(ReaderState& state) {
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
}

// The links can be counted only once the list is loaded, so the list is shown first and GoBack
// takes it away again when it holds none.
void ShowBookmarks(ReaderState& state) {
  const std::string leftFile = state.currentFile, leftTitle = state.moduleTitle;
  ShowListView(state, state.files.bookmarkFile, "Bookmarks");
  if (state.document.LinkCount() <= 0) {
    MessageBoxHelp(state.ui, "You have no bookmarks.", 14);
    GoBack(state);
    // Back where it was, the document keeps the title it was shown under,
    // also when the loader did not read it anew (the notepad shown for a
    // missing list).
    if (state.currentFile == leftFile) state.moduleTitle = leftTitle;
    Redraw(state);
  } else {
    PutHint(state.ui, kDeleteLineHint);
  }
}

void ShowHelpBook(ReaderState& state) {
  // Checked before the place is pushed, so a missing help book leaves the back stack as it was.
  if (!common::FileReadable(state.files.helpBook)) {
    MessageBoxHelp(state.ui, "Detailed help is not available", 2);
    return;
  }
  state.view.selectionActive = false;
  // Must come before LoadModule replaces the current document, or Esc would have no way back to
  // this place.
  PushBack(state);
  LoadModule(state, state.files.helpBook);
  DrawTextFrame(state);
  KeepCursorInView(state.document, state.view);
  ScrollTextWindow(state, 0);
}

// The right button: back, once it has been let go.
void BackByMouse(ReaderState& state) {
  state.view.selectionActive = false;
  // Polls until no button is down; a button still held could otherwise be read again and go back a
  // second place.
  while (common::MouseButtons(state.ui.Mouse(), 0) != 0) {
  }
  GoBack(state);
  Redraw(state);
}

// g and G: the cursor to the first or the last line, the window with it.
void GoToLine(ReaderState& state, int line) {
  EndSelection(state.view, WindowOf(state));
  state.view.cursorLine = std::max(1, line);
  state.view.cursorCol = 1;
  KeepCursorInView(state.document, state.view);
  ScrollTextWindow(state, 0);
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
  // Menus count from 1, so Dispatch can test 0 as "no menu key".
  return 0;
}

}  // namespace

// Has to run before Dispatch, which drops typed characters outside the notepad: an untranslated /
// would do nothing, while as Ctrl+F it reaches FindDialog. Likewise q becomes the menu's Exit and
// so passes through ConfirmExit.
int CommandOfKey(const ReaderState& state, int code) {
  if (InNotepad(state)) return code;
  switch (code) {
    case key::kSlash:
      return key::kCtrlF;
    case key::kLowerN:
      return key::kCtrlG;
    case key::kLowerQ:
      return code::kExit;
    case key::kSpace:
      return key::kPgDn;
    case key::kLowerB:
      return key::kPgUp;
    case key::kLowerG:
      return code::kFirstLine;
    case key::kUpperG:
      return code::kLastLine;
    case key::kQuestion:
      return key::kF1;
    case key::kLowerI:
      return code::kGoToIndexEntry;
    default:
      return code;
  }
}

namespace {

// Ctrl+Left and Ctrl+Right: by words, the window with the cursor.
void MoveByWord(ReaderState& state, bool forward) {
  EndSelection(state.view, WindowOf(state));
  if (forward)
    CursorToNextWord(state.document, state.view);
  else
    CursorToPreviousWord(state.document, state.view);
  ScrollTextWindow(state, 0);
}

// File > Save; the notes count as saved when the notepad was saved whole.
void SaveCommand(ReaderState& state) {
  const bool notes = InNotepad(state) && !state.view.selectionActive;
  // SaveDialog stands first in the condition so that it opens for every document; a false result
  // leaves the flag alone, and so does saving only a selection.
  if (SaveDialog(state) && notes) state.notesSavedElsewhere = true;
}

void Dispatch(ReaderState& state, int code);

}  // namespace

// Keyboard and menu commands both pass through here. The revision is taken before the first hook,
// so AfterNotepadCommand can compare it with what the hook and the command left behind.
void DispatchCommand(ReaderState& state, int code) {
  state.ui.lastKey = code;
  const unsigned long revision = state.document.Revision();
  BeforeNotepadCommand(state, code);
  Dispatch(state, code);
  AfterNotepadCommand(state, revision);
}

namespace {

// Filters in order: typed characters, the viewer's own keys, the Alt keys of the menus, then the
// switch. The first stage that takes a code ends the dispatch, so a case below sees only what the
// earlier stages let through.
void Dispatch(ReaderState& state, int code) {
  UiContext& ui = state.ui;
  // What the last Find matched is shown until the next key.
  EndMatch(state);
  if (code == key::kBackspace || key::IsTyped(code)) {
    if (InNotepad(state)) TypeKey(state, code);
    return;
  }
  if (HandleViewerKey(state, code)) return;
  if (const int menu = MenuOfAltKey(code)) {
    // Only notes which menu to open; MainLoop runs it on its next turn.
    ui.menuMode = 1;
    state.menus.current = menu;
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
      if (InNotepad(state))
        TypeKey(state, code);
      else
        HopToNextLink(state.document, state.view, WindowOf(state));
      break;
    case key::kShiftTab:
      HopToPreviousLink(state.document, state.view, WindowOf(state));
      break;
    case key::kCtrlY:
      if (InNotepad(state) || state.currentFile == state.files.bookmarkFile ||
          state.currentFile == state.files.historyFile)
        DeleteCursorLine(state.document, state.view, WindowOf(state));
      KeepCursorInView(state.document, state.view);
      ScrollTextWindow(state, 0);
      break;
    case key::kDel:
      DeleteKey(state);
      break;
    case key::kIns:
      ui.insertMode = 1 - ui.insertMode;
      break;
    case key::kF10:
      // menus.current stays as it is, so F10 reopens the menu used last.
      ui.menuMode = 1;
      break;
    case code::kViewHistory:
      ShowListView(state, state.files.historyFile, "Research History");
      PutHint(ui, kDeleteLineHint);
      break;
    case code::kViewResults:
      ShowListView(state, state.files.resultsFile, "Search Results");
      break;
    case code::kViewNotepad:
      ShowListView(state, state.files.notepadFile, "Notepad");
      break;
    case code::kViewBookmarks:
      ShowBookmarks(state);
      break;
    case key::kF1:
      ShowHelpBook(state);
      break;
    case code::kFirstLine:
      GoToLine(state, 1);
      break;
    case code::kLastLine:
      GoToLine(state, state.document.LineCount());
      break;
    case code::kViewKeywords:
      ShowListView(state, state.files.keywordFile, "Keyword Index");
      break;
    case code::kGoToIndexEntry:
      state.view.selectionActive = false;
      GoToIndexEntry(state);
      break;
    case key::kCtrlS:
      state.view.selectionActive = false;
      state.searchSettings = SearchDialog(state, state.searchSettings);
      ScrollTextWindow(state, 0);
      break;
    case key::kCtrlF:
      state.view.selectionActive = false;
      // Find and the book search share these settings, and Ctrl+G and F3 repeat with whatever the
      // last dialog returned.
      state.searchSettings = FindDialog(state, state.searchSettings);
      break;
    case key::kCtrlG:
    case key::kF3:
      state.view.selectionActive = false;
      if (FindNext(state, state.searchSettings) == 0)
        MessageBoxHelp(ui, "No more matches found", 4);
      ScrollTextWindow(state, 0);
      break;
    case key::kEsc:
      state.view.selectionActive = false;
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
      if (InNotepad(state)) {
        GoToLine(state, 1);
      } else if (state.backStack.Depth() > 0) {
        // With three places stacked, KeepOldest leaves one and GoBack takes it, so a single key
        // returns to the first place with the stack empty.
        state.backStack.KeepOldest();
        GoBack(state);
        Redraw(state);
      }
      break;
    case code::kCreateBookmark:
      AddBookmark(state);
      break;
    case key::kAltC:
      // No place is pushed, so Esc from the contents returns to where the last link was followed,
      // not to the module just left.
      LoadModule(state, state.files.mainFile);
      Redraw(state);
      break;
    case key::kShiftF7:
      PrintDialog(state, state.printer);
      break;
    case code::kSave:
    case key::kShiftF10:
      SaveCommand(state);
      break;
    case key::kCtrlEnd:
      GoToLine(state, state.document.LineCount());
      break;
    case key::kCtrlLeft:
    case key::kCtrlRight:
      MoveByWord(state, code == key::kCtrlRight);
      break;
    case key::kCtrlU:
    case key::kCtrlR:
      UndoNotepadEdit(state, code == key::kCtrlR);
      break;
    case key::kPasteStart:
      PasteTerminalText(state);
      break;
    case code::kExit:
      // Notes not saved anywhere are asked about; Cancel goes on.
      if (!ConfirmExit(state)) ui.commandCode = code::kNone;
      break;
    case code::kAbout:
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
    case code::kAppendToNotepad:
      AppendSelectionToNotepad(state);
      break;
    case key::kShiftIns:
      if (InNotepad(state)) PasteClipboard(state);
      break;
    default:
      // Exit ends the loop; the menu's own results and unbound keys do
      // nothing.
      break;
  }
}

}  // namespace

void MainLoop(ReaderState& state) {
  UiContext& ui = state.ui;
  for (;;) {
    ui.commandCode = code::kNone;
    while (ui.commandCode == code::kNone) {
      if (ui.menuMode) {
        PutHint(ui, "F1=help    Enter=accept    Escape=cancel");
        int entry = 1;
        ui.commandCode = RunMenu(state, state.menus.current, entry);
        // Cleared after any result, also a cancelled menu, or the next turn would open the menu
        // again.
        ui.menuMode = 0;
      } else {
        UpdateCursor(state);
        ui.commandCode = CommandOfKey(state, ReadKey(ui, 0, 0));
        // The click handler may change the code: kNone means it dealt with the click itself, and
        // the inner loop reads on without a dispatch.
        if (ui.commandCode == key::kLeftClick) HandleViewerClick(state, ui.commandCode);
      }
    }
    // Cleared before the dispatch, so a hint the command puts up stays until the next command.
    PutHint(ui, "");
    DispatchCommand(state, ui.commandCode);
    // Tested only after the dispatch, because a cancelled exit question has by then set the code
    // back to kNone.
    if (ui.commandCode == code::kExit) return;
  }
}

}  // namespace zdt
