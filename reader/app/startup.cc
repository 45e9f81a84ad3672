#include "reader/app/startup.h"

#include "reader/app/main_loop.h"
#include "reader/app/startup_book.h"
#include "reader/core/book_files.h"
#include "reader/core/bookmarks.h"
#include "reader/core/module_loader.h"
#include "reader/core/printer_settings.h"
#include "reader/core/saving.h"
#include "reader/core/work_files.h"
#include "reader/views/exit_question.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"
#include "reader/views/about_box.h"
#include "reader/views/attach_views.h"
#include "reader/views/menus.h"
#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kWorkDirectoryTopic = 17;

}  // namespace

std::string ContinuedRunHint(const BookFiles& files) {
  if (files.continuedNotes) return "Hint: the notes and history of a run that did not end are back (View > NotePad)";
  if (files.continuedHistory) return "Hint: the history of a run that did not end is continued";
  return "Hint: place cursor on a hypertext link and press enter";
}

void KeepNotesForNextRun(ReaderState& state) {
  // What is shown and not yet in its file goes there first: the notepad as
  // typed, the bookmark list as edited.
  if (InNotepad(state)) WritePlainText(state, state.files.notepadFile);
  if (!state.files.bookmarkFile.empty() && state.currentFile == state.files.bookmarkFile)
    SaveWithLinks(state, state.files.bookmarkFile);
  KeepWorkFilesForNextRun(state.files);
}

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
  // A signal keeps the run's notes and history for the next run.  So does q
  // in a terminal too small to show the reader when the notepad holds notes
  // (the question cannot be shown there); without notes q ends as Exit does.
  ui.onTerminate = [&state](int sig) {
    if (sig == 0 && !NotepadHoldsNotes(state))
      DeleteWorkFiles(state.files);
    else
      KeepNotesForNextRun(state);
  };
  DrawMenuBar(state);
  LoadModule(state, state.files.mainFile);
  // The user's printer from the last run, over a type the contents set.
  LoadPrinterSettings(state);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  ui.menuMode = 0;
  state.menus.current = 1;
  ui.commandCode = 0;
  // Which hint: the kit's guide shown for want of a book, else what a run
  // that did not end left for this one, else the usual one.
  PutHint(ui, !state.files.guideNotice.empty() ? state.files.guideNotice : ContinuedRunHint(state.files));
  if (!state.files.workDirectoryNotice.empty())
    MessageBoxHelp(ui, state.files.workDirectoryNotice, kWorkDirectoryTopic);
  return true;
}

int RunReader(ReaderState& state, const std::string& commandTail,
              const std::string& programDirectory, const StartPlace& place) {
  // A return inside the lambda leaves only the lambda, so the status travels out through this
  // captured variable.
  int status = kExitNormal;
  WithCriticalErrorTrap(state.ui, [&] {
    if (!StartReader(state, commandTail, programDirectory)) {
      status = kExitMainFileMissing;
      return;
    }
    // Runs after the start-up hint is set, so that a hint about the topic or search replaces it.
    OpenStartPlace(state, place);
    MainLoop(state);
    ExitReader(state);
  });
  return status;
}

}  // namespace zdt
