#include "builder/packaging.h"

#include "bookformat/book_names.h"
#include "builder/include_files.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "host/files.h"
#include "host/run_error.h"

namespace builder {

void WriteReaderConfig(BuilderState& state) {
  try {
    BookFile out(state.output, state.names.configFile);
    out.WriteLine(common::StripPath(state.names.tocFile));
    out.Close();
  } catch (const host::RunError&) {
    ShowWarning(state, kWarningRow, 1, "Warning: Unable to write " + state.names.configFile);
    state.console.Beep();
  }
}

void CopyProgramFiles(BuilderState& state) {
  ShowPhase(state, "Including ZDT program files");
  const char* const files[4] = {bookformat::kReaderProgram, bookformat::kHelpBookFile,
                                bookformat::kPopupHelpFile, bookformat::kViewerProgram};
  for (int i = 0; i < 4; ++i) {
    CopyFile(state, state.settings.builderDir + files[i], state.settings.destDir + files[i]);
    ShowProgress(state, i + 1, 4);
  }
}

bool WriteBatchFile(BuilderState& state) {
  try {
    BookFile out(state.output, state.names.batchFile);
    out.WriteLine("ZDT " + common::StripPath(state.names.tocFile));
    out.Close();
    return true;
  } catch (const host::RunError&) {
    return false;
  }
}

}  // namespace builder
