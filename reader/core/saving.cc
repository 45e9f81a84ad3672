#include "reader/core/saving.h"

#include "host/files.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/screen.h"

namespace zdt {

int SavePlainText(ReaderState& state, const std::string& file) {
  RepaintText(state);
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
