#include "reader/core/reader_state.h"

#include "host/basic_text.h"
#include "reader/toolkit/screen.h"

namespace zdt {

ReaderState::ReaderState(host::DisplayBackend& display)
    : ui(display),
      docLines(kMaxLines + 1, host::Space(kLineWidth)),
      lineColour(kMaxLines + 1, kTextFore),
      linkTable(kMaxLinks + 1),
      backStack(kBackStackSize + 1),
      aboutLines(kMaxAboutLines + 1, host::Space(kAboutLineWidth)),
      menuTitles(kMenuCount + 1),
      menuEntries(kMenuCount + 1, std::vector<MenuEntry>(kMenuEntries + 1)) {}

std::string WithTrailingSeparator(const std::string& directory) {
  if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory;
  return directory + "/";
}

void RebuildWorkFileNames(ReaderState& state) {
  const std::string& t = state.tempDir;
  state.workFile = t + "{ZDT}WRK.TMP";
  state.resultsFile = t + "{ZDT}SRC.TMP";
  state.notepadFile = t + "{ZDT}NOT.TMP";
  state.historyFile = t + "{ZDT}HST.TMP";
  state.clipboardFile = t + "{ZDT}EDT.TMP";
  state.bookmarkFile = t + "{ZDT}BKM.TMP";
}

void ClearDocument(ReaderState& state) {
  for (int i = 1; i <= kMaxLines; ++i) state.docLines[i] = host::Space(kLineWidth);
  state.lineCount = 0;
  state.topLine = 1;
  state.bottomLine = 1;
}

void RepaintText(ReaderState& state) {
  if (state.repaintText) state.repaintText();
}

}  // namespace zdt
