// libFuzzer harness for the reader's loader: any bytes as a module file,
// loaded into the document and then shown, hopped through and selected in,
// on the headless display.
//
// The harness works in a directory of its own.  A "U" control line would
// move the history file into any directory the input names, so such lines
// are turned into an unknown letter, which the loader ignores; the unit
// tests cover "U".
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_work_directory.h"
#include "host/headless_backend.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/core/reader_state.h"
#include "reader/views/attach_views.h"
#include "reader/views/text_viewer.h"

namespace {

const std::string& WorkDirectory() {
  static const std::string dir = fuzz_support::MakeWorkDirectory("zdt-fuzz");
  return dir;
}

std::string WithoutTempDirLines(std::string bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const bool lineStart = i == 0 || bytes[i - 1] == '\n' || bytes[i - 1] == '\r';
    if (lineStart && bytes[i] == '\x1b' && bytes[i + 1] == 'U') bytes[i + 1] = 'u';
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = WorkDirectory();
  const std::string bytes =
      WithoutTempDirLines(std::string(reinterpret_cast<const char*>(data), size));
  {
    std::ofstream out(dir + "FUZZ.ZDX", std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  host::HeadlessBackend backend;
  zdt::ReaderState state(backend);
  zdt::AttachViews(state);
  state.files.bookDir = dir;
  state.files.tempDir = dir;
  state.files.mainFile = dir + "ZDT.TOC";
  zdt::RebuildWorkFileNames(state.files);

  std::string name = "FUZZ.ZDX";
  zdt::LoadModule(state, name);
  zdt::DrawTextFrame(state);
  zdt::ScrollTextWindow(state, 0);
  for (int k = 0; k <= state.document.LinkCount(); ++k) {
    zdt::HopToNextLink(state.document, state.view, WindowOf(state));
    (void)zdt::LinkAtCursor(state.document, state.view);
  }
  zdt::HopToPreviousLink(state.document, state.view, WindowOf(state));
  zdt::BeginSelection(state.view);
  zdt::CursorDown(state, state.view.textRows + 1);
  zdt::CursorToLineEnd(state.document, state.view);
  zdt::ScrollTextWindow(state, 0);
  zdt::EndSelection(state.view, WindowOf(state));
  for (int i = 1; i <= state.document.LineCount(); ++i)
    (void)zdt::StripMarkup(state.document.Line(i));
  (void)zdt::StripMarkup(bytes);

  unlink(state.files.historyFile.c_str());
  return 0;
}
