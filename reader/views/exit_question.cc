/*
 * Decides whether the reader may end. Unless the notes are marked as saved elsewhere, they are
 * looked for in the shown notepad or its file; if there are some, the box asks, and the answer
 * ends the reader, saves first or keeps it running.
 */
#include "reader/views/exit_question.h"

#include <string>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/list_views.h"
#include "reader/views/notepad.h"
#include "reader/views/save_dialog.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kExitHelpTopic = 18;
enum Answer { kSave = 1, kDiscard = 2, kCancel = 3, kHelp = 4 };

// A line counts unless it is blank or has the control byte followed by at least one more
// character.
bool IsNote(const std::string& line) {
  const bool control = line.size() > 1 && line[0] == bookformat::kControl;
  return !control && !host::Trim(line).empty();
}

int AskInBox(UiContext& ui) {
  // In the middle of a screen larger than 80 x 25, as every box is.
  CentredBoxes centred(ui);
  HidePointer(ui);
  DrawBox(ui, 9, 6, 68, 5, "EXIT", 1);
  WriteAt(ui, 10, 22, "The notepad holds notes. Save them?", kBarFore, kBoxBack);
  WriteAt(ui, 11, 6, BoxSeparator(66), kBarFore, kBoxBack);
  // Four buttons nine wide, Cancel the one before the last, as Esc gives.
  WriteAt(ui, 12, 10,
          "\xAESave...\xAF         <Discard>         <Cancel >         < Help  >", kBarFore,
          kBoxBack);
  // The buttons begin at columns 10, 28, 46 and 64; their order from the left gives the Answer
  // values.
  ui.dialog[1] = DialogControl{'O', 12, 10, 9, 4, "1"};
  ShowPointer(ui);
  return RunDialog(ui, 1);
}

int AskSaveNotes(ReaderState& state) {
  const int answer = AskInBox(state.ui);
  // AskInBox has returned by now, so its centring has ended before the text is redrawn.
  RepaintAfterBox(state);
  return answer;
}

}  // namespace

bool NotepadHoldsNotes(ReaderState& state) {
  if (InNotepad(state)) {
    for (int n = 1; n <= state.document.LineCount(); ++n)
      if (IsNote(state.document.Line(n))) return true;
    return false;
  }
  const std::string& file = state.files.notepadFile;
  if (file.empty() || !CanReadFile(state.files, file)) return false;
  bool notes = false;
  IgnoreErrorTrap([&] {
    host::TextInput in(file, AccessFor(state.files, file));
    std::string line;
    while (!notes && in.ReadLine(line)) notes = IsNote(line);
    in.Close();
  });
  return notes;
}

bool ConfirmExit(ReaderState& state) {
  if (state.notesSavedElsewhere || !NotepadHoldsNotes(state)) return true;
  for (;;) {
    switch (AskSaveNotes(state)) {
      case kDiscard:
        return true;
      case kHelp:
        ShowPopupHelp(state.ui, kExitHelpTopic);
        RepaintAfterBox(state);
        continue;
      case kSave:
        if (!InNotepad(state)) ShowListView(state, state.files.notepadFile, "Notepad");
        // The notepad did not open: going on would offer another document for saving, so the
        // reader stays.
        if (!InNotepad(state)) return false;
        state.view.selectionActive = false;
        if (!SaveDialog(state)) return false;
        // While this stays set, the next ConfirmExit returns true at once, without looking for
        // notes.
        state.notesSavedElsewhere = true;
        return true;
      default:
        return false;
    }
  }
}

}  // namespace zdt
