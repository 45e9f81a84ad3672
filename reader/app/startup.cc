#include "reader/app/startup.h"

#include "reader/app/main_loop.h"
#include "reader/app/startup_book.h"
#include "reader/core/book_files.h"
#include "reader/core/bookmarks.h"
#include "reader/core/module_loader.h"
#include "reader/core/printer_settings.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"
#include "reader/views/about_box.h"
#include "reader/views/attach_views.h"
#include "reader/views/menus.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kWorkDirectoryTopic = 17;

}  // namespace

std::string MainFileMissingLine(const ReaderState& state) {
  return "ERROR 1: Main file (" + state.files.mainFile + ") not found.";
}

void ExitReader(ReaderState& state) {
  // Exit leaves the bookmark list as surely as opening another document
  // does: entries deleted from it stay deleted.
  if (!state.files.bookmarkFile.empty() && state.currentFile == state.files.bookmarkFile &&
      SaveWithLinks(state, state.files.bookmarkFile) != 0)
    MessageBoxHelp(state.ui, "Error saving bookmark (" + state.files.bookmarkFile + ")", 9);
  HidePointer(state.ui);
  DeleteWorkFiles(state.files);
  EndScreen(state.ui);
}

bool StartReader(ReaderState& state, const std::string& commandTail,
                 const std::string& programDirectory) {
  UiContext& ui = state.ui;
  AttachViews(state);
  // The screen laid out on the terminal's size, now and whenever it changes.
  if (const host::GridSize size = ui.backend.TerminalSize(); !host::TerminalTooSmall(size))
    SetScreenSize(state, size.rows, size.columns);
  ui.onScreenSize = [&state](host::GridSize size) { LayOutScreen(state, size.rows, size.columns); };
  StartScreen(ui);
  ClearDocument(state);
  AboutBox(state, 0);
  BuildMenuTable(state);
  if (!FindBookFiles(state.files, BookNameOfArgument(commandTail), programDirectory)) {
    ClearScreen(ui, 7, 0);
    WriteAt(ui, 1, 1, MainFileMissingLine(state), 7, 0);
    WriteAt(ui, 2, 1, kUnableToContinue, 7, 0);
    return false;
  }
  // The banner reaches the terminal only now, so a missing book shows
  // nothing but its two lines; it stays while the contents are read.
  Refresh(ui);
  ui.popupHelpFile = state.files.popupHelpFile;
  ui.onTerminate = [&state] { DeleteWorkFiles(state.files); };
  DrawMenuBar(state);
  LoadModule(state, state.files.mainFile);
  // The user's printer from the last run, over a type the contents set.
  LoadPrinterSettings(state);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  ui.menuMode = 0;
  state.menus.current = 1;
  ui.commandCode = 0;
  PutHint(ui, state.files.guideNotice.empty()
                  ? std::string("Hint: place cursor on a hypertext link and press enter")
                  : state.files.guideNotice);
  if (!state.files.workDirectoryNotice.empty())
    MessageBoxHelp(ui, state.files.workDirectoryNotice, kWorkDirectoryTopic);
  return true;
}

int RunReader(ReaderState& state, const std::string& commandTail,
              const std::string& programDirectory, const StartPlace& place) {
  int status = kExitNormal;
  WithCriticalErrorTrap(state.ui, [&] {
    if (!StartReader(state, commandTail, programDirectory)) {
      status = kExitMainFileMissing;
      return;
    }
    OpenStartPlace(state, place);
    MainLoop(state);
    ExitReader(state);
  });
  return status;
}

}  // namespace zdt
