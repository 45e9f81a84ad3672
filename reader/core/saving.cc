#include "reader/core/saving.h"

#include "host/files.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/screen.h"

namespace zdt {

int SavePlainText(ReaderState& state, const std::string& file) {
  RepaintText(state);
  ShowHint(state.ui, "Saving. Please wait.");
  return WritePlainText(state, file);
}

int WritePlainText(ReaderState& state, const std::string& file) {
  FlagErrorTrap(state.ui, [&] {
    // The new text takes the file's place only when all of it is written,
    // so a full disk leaves the old file as it was.  A file the user names
    // keeps its permissions.
    host::TextOutput out(file, host::TextOutput::Mode::kReplace, host::PermissionsOf(file, 0600),
                         AccessFor(state.files, file));
    // The notepad's title becomes its title control line again.
    if (file == state.files.notepadFile) out.Write("\x1bT");
    out.WriteLine(StripMarkup(state.moduleTitle));
    for (int i = 1; i <= state.document.LineCount(); ++i)
      out.WriteLine(StripMarkup(state.document.Line(i)));
    out.Close();
  });
  return state.ui.errorFlag;
}

}  // namespace zdt
