#include "reader/core/saving.h"

#include "host/files.h"
#include "reader/core/module_loader.h"
#include "reader/ui/error_traps.h"
#include "reader/ui/screen.h"
#include "reader/ui/text_viewer.h"

namespace zdt {

void SaveDialog(ReaderState&) {}

int SavePlainText(ReaderState& state, const std::string& file) {
  ScrollTextWindow(state, 0);
  ShowHint(state.ui, "Saving. Please wait.");
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(file);
    // The notepad's title becomes its title control line again.
    if (file == state.notepadFile) out.Write("\x1bT");
    out.WriteLine(StripMarkup(state.moduleTitle));
    for (int i = 1; i <= state.lineCount; ++i) out.WriteLine(StripMarkup(state.docLines[i]));
    out.Close();
  });
  return state.ui.errorFlag;
}

}  // namespace zdt
