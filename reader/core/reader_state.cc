#include "reader/core/reader_state.h"

#include "host/basic_text.h"
#include "reader/toolkit/screen.h"

namespace zdt {

ReaderState::ReaderState(host::DisplayBackend& display)
    : ui(display),
      backStack(kBackStackSize + 1),
      aboutLines(kMaxAboutLines + 1, host::Space(kAboutLineWidth)),
      menuTitles(kMenuCount + 1),
      menuEntries(kMenuCount + 1, std::vector<MenuEntry>(kMenuEntries + 1)) {}

std::string WithTrailingSeparator(const std::string& directory) {
  if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory;
  return directory + "/";
}

void RebuildWorkFileNames(ReaderState& state) {
  const std::string& run =
      state.runDirectory.Path().empty() ? state.tempDir : state.runDirectory.Path();
  state.workFile = run + "{ZDT}WRK.TMP";
  state.resultsFile = run + "{ZDT}SRC.TMP";
  state.notepadFile = run + "{ZDT}NOT.TMP";
  state.historyFile = run + "{ZDT}HST.TMP";
  state.clipboardFile = run + "{ZDT}EDT.TMP";
  state.bookmarkFile = state.tempDir + "{ZDT}BKM.TMP";
}

void ClearDocument(ReaderState& state) {
  state.document.Clear();
  state.topLine = 1;
  state.bottomLine = 1;
}

void RepaintText(ReaderState& state) {
  if (state.repaintText) state.repaintText();
}

}  // namespace zdt
