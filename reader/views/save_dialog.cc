#include "reader/views/save_dialog.h"

#include "host/basic_text.h"
#include "host/files.h"
#include "host/user_files.h"
#include "reader/core/document_cursor.h"
#include "reader/core/saving.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kOk = 1, kHelp = 3;
constexpr int kSaveSelection = 2;

void DrawSaveDialog(UiContext& ui) {
  HidePointer(ui);
  DrawBox(ui, 5, 12, 56, 11, "SAVE", 1);
  DrawBox(ui, 6, 14, 52, 3, "File Name", 0);
  DrawBox(ui, 9, 14, 26, 4, "Save", 0);
  WriteInBox(ui, 10, 16, "( ) Current module");
  WriteInBox(ui, 11, 16, "( ) Selected text");
  WriteInBox(ui, 13, 12, BoxSeparator(54));
  WriteInBox(ui, 14, 14, kThreeButtonRow);
}

// Asks before name is overwritten; false when the user keeps the file.
bool ConfirmOverwrite(ReaderState& state, const std::string& name) {
  UiContext& ui = state.ui;
  int button;
  do {
    RepaintAfterBox(state);
    ShowHint(ui, "Click on OK to overwrite " + name);
    CentredBoxes centred(ui);
    DrawBox(ui, 9, 14, 54, 7, "WARNING", 1);
    WriteInBox(ui, 11, 16, "File already exists. Do you want to overwrite it?");
    WriteInBox(ui, 13, 14, BoxSeparator(52));
    WriteInBox(ui, 14, 16, kThreeButtonRow);
    ui.dialog[1] = {'O', 14, 16, 10, 3, "1"};
    button = RunDialog(ui, 1);
    if (button == kHelp) ShowPopupHelp(ui, 1031);
  } while (button == kHelp);
  return button == kOk;
}

}  // namespace

bool SaveDialog(ReaderState& state) {
  UiContext& ui = state.ui;
  ShowHint(ui, "What name do you want to assign to the new file");
  int button;
  do {
    CentredBoxes centred(ui);
    DrawSaveDialog(ui);
    ui.dialog[1] = {'B', 7, 15, 50, 1, ""};
    ui.dialog[2] = {
        'R', 10, 16, 0, state.view.selectionActive ? 2 : 1, state.view.selectionActive ? "2" : "1"};
    ui.dialog[3] = {'O', 14, 14, 10, 3, "1"};
    ShowPointer(ui);
    button = RunDialog(ui, 3);
    if (button == kHelp) {
      ShowPopupHelp(ui, 103);
      RepaintAfterBox(state);
    }
  } while (button == kHelp);

  // The name as typed, for the messages; the path it means for the file.
  std::string name = button == kOk ? host::Trim(ui.dialog[1].value) : "";
  const std::string path = UserFileName(name);
  const int choice = static_cast<int>(host::Val(ui.dialog[2].value));

  // The existing file is not deleted first: the new text replaces it only
  // once all of it is written, so a failed save leaves it as it was.
  if (!name.empty() && host::UserFileExists(path) && !ConfirmOverwrite(state, name)) name.clear();

  bool savedModule = false;
  if (!name.empty()) {
    int failed = choice == kSaveSelection ? ExportSelection(state, path) : ExportModule(state, path);
    if (failed != 0) {
      ShowHint(ui, "Not saved.");
      MessageBoxHelp(ui, "Error: unable to save", 9);
    } else {
      ShowHint(ui, "Saved as " + name);
      savedModule = choice != kSaveSelection;
      EndSelection(state.view, WindowOf(state));
    }
  } else {
    ShowHint(ui, "Not saved.");
  }
  RepaintAfterBox(state);
  return savedModule;
}

}  // namespace zdt
