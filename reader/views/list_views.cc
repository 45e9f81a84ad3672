#include "reader/views/list_views.h"

#include <string>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "reader/core/bookmarks.h"
#include "reader/core/document_cursor.h"
#include "reader/core/list_editing.h"
#include "reader/core/module_loader.h"
#include "reader/core/saving.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/navigation.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kConfirmHelpTopic = 202;

// The CONFIRM DELETE box with OK, CANCEL and HELP; the button chosen.
int AskDeleteLink(ReaderState& state) {
  UiContext& ui = state.ui;
  ShowHint(ui, "Click on Yes to delete the link");
  CentredBoxes centred(ui);
  HidePointer(ui);
  DrawBox(ui, 9, 12, 56, 5, "CONFIRM DELETE", 1);
  WriteAt(ui, 10, 34, "Delete link?", kBarFore, kBoxBack);
  WriteAt(ui, 11, 12, BoxSeparator(54), kBarFore, kBoxBack);
  WriteAt(ui, 12, 14, kThreeButtonRow, kBarFore, kBoxBack);
  ui.dialog[1] = DialogControl{'O', 12, 14, 10, 3, "1"};
  ShowPointer(ui);
  const int answer = RunDialog(ui, 1);
  RepaintAfterBox(state);
  return answer;
}

}  // namespace

void ShowListView(ReaderState& state, const std::string& file, const std::string& title) {
  std::string name = file;
  const bool exists = CanReadFile(state.files, name);
  // The blank page for a missing list is the notepad, written to the
  // notepad file when it is left.  While that file holds notes, or while
  // the notepad is the document shown, a blank page would wipe them; the
  // notes are shown instead (the loader writes the notepad being left
  // first).
  const std::string& notepad = state.files.notepadFile;
  const bool showNotes = !exists && title != "Search Results" && title != "Keyword Index" &&
                         !notepad.empty() &&
                         (state.currentFile == notepad || CanReadFile(state.files, notepad));
  if (showNotes) name = state.files.notepadFile;
  if (exists || showNotes) {
    state.view.selectionActive = false;
    PushBack(state);
    LoadModule(state, name);
    state.moduleTitle = title;
  } else if (title == "Search Results") {
    MessageBoxHelp(state.ui, "There are no search results to view", 1);
    return;
  } else if (title == "Keyword Index") {
    MessageBoxHelp(state.ui, "There is no index for this book", 3);
    return;
  } else {
    state.view.selectionActive = false;
    // The blank page does not go through the loader.
    if (!SaveListBeingLeft(state)) return;
    PushBack(state);
    // The line colours stay with their numbers.
    state.document.Clear(true);
    state.document.AppendLine("");
    state.documentParts.clear();
    state.moduleTitle = title;
    state.currentFile = state.files.notepadFile;
    // A fresh page: typing starts at its beginning, not where the cursor
    // stood in the document left.
    state.view.cursorLine = 1;
    state.view.cursorCol = 1;
    state.view.topLine = 1;
  }
  DrawTextFrame(state);
  KeepCursorInView(state.document, state.view);
  ScrollTextWindow(state, 0);
}

void DeleteAtCursorAsking(ReaderState& state) {
  const int pulledUp =
      DeleteAtCursor(state.document, state.view, WindowOf(state),
                     [&state](int column) { return ConfirmDeleteLink(state, column); });
  for (int i = 0; i < pulledUp; ++i) Beep(state.ui);
}

bool ConfirmDeleteLink(ReaderState& state, int column) {
  const int n = state.view.cursorLine;
  int k = state.document.LinkStartingAt(n, column);
  if (k == 0) k = state.document.LinkAtColumn(n, column);
  if (k == 0) {
    ShowHint(state.ui, "");
    return false;
  }
  int answer;
  while ((answer = AskDeleteLink(state)) == 3) {
    ShowPopupHelp(state.ui, kConfirmHelpTopic);
    RepaintAfterBox(state);
  }
  const bool deleted = answer == 1;
  if (deleted) state.document.RemoveLinkMarks(k);
  ShowHint(state.ui, "");
  return deleted;
}

}  // namespace zdt
