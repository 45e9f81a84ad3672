#include "reader/core/history.h"

#include <string>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/core/feedback.h"

namespace reader {

void AppendHistory(ReaderState& state) {
  const std::string& file = state.currentFile;
  if (host::Trim(file).empty() || file == state.historyFile || file == state.resultsFile) return;
  std::string entry = std::string(1, bookformat::kLinkStart) + file + "," +
                      std::to_string(state.cursorLine) + bookformat::kLinkTextStart +
                      state.moduleTitle + bookformat::kLinkEnd;
  state.errorFlag = 0;
  try {
    host::TextOutput out(state.historyFile, host::TextOutput::Mode::kAppend);
    out.WriteLine(entry);
    out.Close();
  } catch (const host::RunError&) {
    state.errorFlag = 99;
  }
  if (state.errorFlag == 99) Message(state, "Error writing history file", 9);
}

}  // namespace reader
