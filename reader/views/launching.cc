#include "reader/views/launching.h"

#include <optional>

#include "common/mouse_keyboard.h"
#include "host/basic_text.h"
#include "host/child_process.h"
#include "host/dos_names.h"
#include "host/environment.h"
#include "host/file_tree.h"
#include "host/files.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/menus.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kNotFoundTopic = 10;
constexpr int kRunProgramTopic = 203;
constexpr int kBoxWidth = 56;

// The terminal goes to the child with the cursor on row 3, column 1.
void HandOver(ReaderState& state) {
  HidePointer(state.ui);
  CursorOn(state.ui, 3, 1, state.ui.insertMode);
  SuspendScreen(state.ui);
}

// The book's directory as a real path ending in "/", the beginning of the
// path of every file in its tree; empty when it cannot be found.
std::string BookTree(const ReaderState& state) { return host::RealDirectory(state.files.bookDir); }

// The program's name as the box shows it: its path inside the book.
std::string ShownName(const ReaderState& state, const std::string& program) {
  return program.substr(BookTree(state).size());
}

// The RUN PROGRAM box with OK, CANCEL and HELP; the button chosen.
int AskRunProgram(ReaderState& state, const std::string& shown) {
  UiContext& ui = state.ui;
  ShowHint(ui, "Choose OK to run the program; Enter or Esc runs nothing");
  CentredBoxes centred(ui);
  HidePointer(ui);
  const int left = 40 - kBoxWidth / 2;
  DrawBox(ui, 9, left, kBoxWidth, 5, "RUN PROGRAM", 1);
  const std::string text = host::Left("Run " + shown, kBoxWidth - 5) + "?";
  WriteAt(ui, 10, 40 - static_cast<int>(text.size()) / 2, text, kBarFore, kBoxBack);
  WriteAt(ui, 11, left,
          std::string(1, kBoxTeeLeft) + host::RepeatChar(kBoxWidth - 2, kBoxHorizontal) + kBoxTeeRight,
          kBarFore, kBoxBack);
  WriteAt(ui, 12, left + 2, kThreeButtonRow, kBarFore, kBoxBack);
  // CANCEL is the default: the Enter or the click that opened the box,
  // repeated, runs nothing.
  ui.dialog[1] = DialogControl{'O', 12, left + 2, 10, 3, "2"};
  ShowPointer(ui);
  const int answer = RunGuardedDialog(ui, 1);
  RepaintAfterBox(state);
  return answer;
}

// Whether the user lets the program run: asked once per program and run.
bool ProgramAllowed(ReaderState& state, const std::string& program) {
  if (host::GetEnvironment("ZDT_TRUST_PROGRAMS") == "1") return true;
  if (state.programsAllowed.count(program) > 0) return true;
  int answer;
  while ((answer = AskRunProgram(state, ShownName(state, program))) == 3) {
    ShowPopupHelp(state.ui, kRunProgramTopic);
    RepaintAfterBox(state);
  }
  ShowHint(state.ui, "");
  if (answer != 1) return false;
  state.programsAllowed.insert(program);
  return true;
}

}  // namespace

std::string LaunchPath(const ReaderState& state, const std::string& name) {
  const std::string qualified = QualifyFileName(state.files, name);
  const std::optional<std::string> found = host::ResolveExisting(qualified);
  std::string path = found ? *found : host::ToHostSeparators(qualified);
  // A bare name would be looked up along PATH by the shell, and could read
  // as an option to the viewer: it names the file in the current directory.
  if (path.find('/') == std::string::npos) path = "./" + path;
  return path;
}

std::string BookProgram(const ReaderState& state, const std::string& name) {
  // Inside the tree, however the link spelled its way there (the book
  // directory itself is no program: IsExecutableFile takes regular files).
  std::string program = host::RealPath(LaunchPath(state, name));
  if (!host::RealPathInside(program, {BookTree(state)})) return "";
  if (!host::IsExecutableFile(program)) return "";
  return program;
}

void RunProgram(ReaderState& state, const std::string& name) {
  const std::string program = BookProgram(state, name);
  if (program.empty()) {
    MessageBoxHelp(state.ui, "Module (" + QualifyFileName(state.files, name) + ") not found", kNotFoundTopic);
    return;
  }
  if (!ProgramAllowed(state, program)) return;
  HandOver(state);
  host::RunShellCommand(host::ShellQuote(program));
  ResumeScreen(state.ui);
  DrawMenuBar(state);
  ScrollTextWindow(state, 0);
  ShowPointer(state.ui);
}

void ViewPicture(ReaderState& state, const std::string& name) {
  const std::string path = LaunchPath(state, name);
  HandOver(state);
  host::RunAndWait(state.files.programDir + "zdtp", {path});
  ResumeScreen(state.ui);
  DrawMenuBar(state);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  state.ui.mousePresent = common::MouseReset(state.ui.Mouse());
}

}  // namespace zdt
