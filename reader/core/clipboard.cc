#include "reader/core/clipboard.h"

#include "host/basic_text.h"
#include "host/files.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/error_traps.h"

namespace zdt {

int AppendSelection(ReaderState& state, const std::string& file) {
  if (!state.selectionActive) return 0;
  int line1, col1, line2, col2;
  GetSelectionRange(state, line1, col1, line2, col2);
  line1 = std::max(1, line1);
  line2 = std::min(kMaxLines, line2);
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(file, host::TextOutput::Mode::kAppend);
    if (line1 == line2) {
      const long length = std::max(0, col2 - col1 + 1);
      out.WriteLine(StripMarkup(host::Mid(state.docLines[line1], col1, length)));
    } else {
      for (int i = line1; i <= line2; ++i)
        out.WriteLine(StripMarkup(host::Left(state.docLines[i], state.textWidth)));
    }
    out.Close();
  });
  return state.ui.errorFlag;
}

}  // namespace zdt
