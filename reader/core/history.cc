/*
 * Appends a link to the current document to the history file, unless its name is blank or it is
 * the history or results file itself, and shows a message box if the write was flagged as failed.
 */
#include "reader/core/history.h"

#include <string>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/screen.h"

namespace zdt {

void AppendHistory(ReaderState& state) {
  const std::string& file = state.currentFile;
  if (host::Trim(file).empty() || file == state.files.historyFile ||
      file == state.files.resultsFile)
    return;
  // The number after the comma is the cursor line at the time of the call.
  std::string entry = std::string(1, bookformat::kLinkStart) + file + "," +
                      std::to_string(state.view.cursorLine) + bookformat::kLinkTextStart +
                      state.moduleTitle + bookformat::kLinkEnd;
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(state.files.historyFile, host::TextOutput::Mode::kAppend, 0600,
                         host::Access::kOwnFile);
    out.WriteLine(entry);
    out.Close();
  });
  if (state.ui.errorFlag == kErrorFlagFailed)
    MessageBoxHelp(state.ui, "Error writing history file", 9);
}

}  // namespace zdt
