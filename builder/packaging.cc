#include "builder/packaging.h"

#include "bookformat/book_names.h"
#include "builder/include_files.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "common/kit_layout.h"
#include "host/files.h"
#include "host/run_error.h"

namespace builder {

void WriteReaderConfig(BuilderState& state) {
  try {
    BookFile out(state.output, state.names.configFile);
    out.WriteLine(common::StripPath(state.names.tocFile));
    out.Close();
    state.configWritten = true;
  } catch (const host::RunError&) {
    ShowWarning(state, kWarningRow, 1, "Warning: Unable to write " + state.names.configFile);
    NoteWarning(state, "Warning: Unable to write " + state.names.configFile);
    state.console.Beep();
  }
}

namespace {

// The file on row 22 as a missing #INCLUDE file is shown, and on row 23 what
// the book will be without.
void WarnMissingReaderFile(BuilderState& state, const std::string& file, const std::string& lacking) {
  const std::string what = "reader file not found; the book will lack " + lacking;
  ClearRow(state, kWarningRow);
  ShowWarning(state, kWarningRow, 1, file);
  ShowWarning(state, kWarningRow + 1, 4, "^   Warning: " + what);
  NoteWarning(state, "Warning: " + file + ": " + what);
  state.console.Beep();
}

}  // namespace

void CopyProgramFiles(BuilderState& state) {
  ShowPhase(state, "Including ZDT program files");
  const struct {
    const char* name;
    const char* lacking;  // what a book without it lacks
  } files[4] = {
      {bookformat::kReaderProgram, "the reader"},
      {bookformat::kHelpBookFile, "the reader's help"},
      {bookformat::kPopupHelpFile, "the pop-up help"},
      {bookformat::kViewerProgram, "the picture viewer"},
  };
  for (int i = 0; i < 4; ++i) {
    // Beside the builder (a build, or a kit in one folder), else in the data
    // folder of an installed kit.
    const std::string dir = common::KitFileDirectory(state.settings.builderDir, files[i].name);
    const std::string source = dir + files[i].name, target = state.settings.destDir + files[i].name;
    if (!common::FileReadable(source)) {
      WarnMissingReaderFile(state, source, files[i].lacking);
    } else {
      if (!host::IsSameFile(source, target)) ++state.readerFilesCopied;
      CopyFile(state, source, target);
    }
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
