#include "reader/views/launching.h"

#include <optional>

#include "common/mouse_keyboard.h"
#include "host/child_process.h"
#include "host/dos_names.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/menus.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

// The terminal goes to the child with the cursor on row 3, column 1.
void HandOver(ReaderState& state) {
  HidePointer(state.ui);
  CursorOn(state.ui, 3, 1, state.ui.insertMode);
  SuspendScreen(state.ui);
}

}  // namespace

std::string LaunchPath(const ReaderState& state, const std::string& name) {
  const std::string qualified = QualifyFileName(state, name);
  const std::optional<std::string> found = host::ResolveExisting(qualified);
  std::string path = found ? *found : host::ToHostSeparators(qualified);
  // A bare name would be looked up along PATH by the shell, and could read
  // as an option to the viewer: it names the file in the current directory.
  if (path.find('/') == std::string::npos) path = "./" + path;
  return path;
}

void RunProgram(ReaderState& state, const std::string& name) {
  const std::string path = LaunchPath(state, name);
  HandOver(state);
  host::RunShellCommand(host::ShellQuote(path));
  ResumeScreen(state.ui);
  DrawMenuBar(state);
  ScrollTextWindow(state, 0);
  ShowPointer(state.ui);
}

void ViewPicture(ReaderState& state, const std::string& name) {
  const std::string path = LaunchPath(state, name);
  HandOver(state);
  host::RunAndWait(state.programDir + "zdtp", {path});
  ResumeScreen(state.ui);
  DrawMenuBar(state);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  state.ui.mousePresent = common::MouseReset(state.ui.Mouse());
}

}  // namespace zdt
