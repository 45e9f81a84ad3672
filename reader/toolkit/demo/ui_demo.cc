// ui_demo: the screen toolkit on a real terminal, for the end-to-end tests.
//
//   ui_demo dialog          a box over a framed window and a dialog of a field,
//                           two check boxes, a radio group and three buttons;
//                           prints the results after the screen is restored
//   ui_demo keys            shows the code of every key and click; q ends
//   ui_demo cancel          a long job of small steps under a cancel box,
//                           looking for Enter after each step as the book
//                           search does; prints how many steps it made and
//                           how often it asked the terminal
//   ui_demo popup FILE N    the pop-up help topic N of FILE
//   ui_demo error N         a failure with error number N under the
//                           critical-error trap
//   ui_demo child COMMAND   hands the terminal to COMMAND (through /bin/sh),
//                           takes it back, repaints and reads one key
// ZDT_DEMO_MARK=path: a file written by the termination action.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/basic_text.h"
#include "host/child_process.h"
#include "host/codepage437.h"
#include "host/environment.h"
#include "host/files.h"
#include "host/run_error.h"
#include "host/terminal_backend.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"

namespace {

using namespace zdt;

// A stand-in for the reader's text window: the frame and some glyphs.
void PaintWindow(UiContext& ui) {
  std::string top =
      std::string(1, kFrameTopLeft) + host::RepeatChar(78, kFrameHorizontal) + kFrameTopRight;
  std::string bottom =
      std::string(1, kFrameBottomLeft) + host::RepeatChar(78, kFrameHorizontal) + kFrameBottomRight;
  WriteAt(ui, 1, 1, host::PadRight(" File  Edit  View", 80), kBarFore, kBarBack);
  PutAt(ui, 1, 2, 'F', kHotFore, kBarBack);  // a hot letter, bright white on grey
  WriteAt(ui, 2, 1, top, kTextFore, kTextBack);
  WriteAt(ui, 2, 36, " Demo ", kBarFore, kBarBack);
  for (int r = 3; r <= 23; ++r) {
    WriteAt(ui, r, 1, std::string(1, kFrameVertical) + host::Space(78), kTextFore, kTextBack);
    PutAt(ui, r, 80, r == 3 ? kArrowUp : r == 23 ? kArrowDown : kScrollTrack, kTextFore, kTextBack);
  }
  WriteAt(ui, 3, 2, "Glyphs: \x11link\x10 \x18\x19 \x04 \x7F \xDB\xB0\xB1\xB2 \x9B\x9C\xE1",
          kTextFore, kTextBack);
  WriteAt(ui, 4, 2, "A highlighted line", kHighlightFore, kTextBack);
  WriteAt(ui, 24, 1, bottom, kTextFore, kTextBack);
}

// The demo's window: painted afresh whatever is asked of it.
struct DemoWindow : TextWindow {
  explicit DemoWindow(UiContext& context) : ui(context) {}
  void Repaint() override { PaintWindow(ui); }
  void RepaintAfterBox() override { PaintWindow(ui); }
  void IdleRepaint() override { PaintWindow(ui); }
  void RepaintWhenIdle() override { ui.redrawPending = 1; }
  UiContext& ui;
};

int RunDialogDemo(UiContext& ui) {
  PaintWindow(ui);
  DemoWindow window(ui);
  ui.textWindow = &window;
  ShowHint(ui, "Hint: Tab moves between the controls");
  DrawBox(ui, 6, 14, 54, 13, "Demo dialog", 1);
  WriteAt(ui, 8, 16, "Text:", kBarFore, kBoxBack);
  WriteAt(ui, 10, 16, "[ ] Match case", kBarFore, kBoxBack);
  WriteAt(ui, 11, 16, "[ ] Whole word", kBarFore, kBoxBack);
  WriteAt(ui, 10, 40, "( ) One", kBarFore, kBoxBack);
  WriteAt(ui, 11, 40, "( ) Two", kBarFore, kBoxBack);
  WriteAt(ui, 12, 40, "( ) Three", kBarFore, kBoxBack);
  WriteAt(ui, 16, 14, BoxSeparator(52), kBarFore, kBoxBack);
  WriteAt(ui, 17, 16, kThreeButtonRow, kBarFore, kBoxBack);
  ui.dialog[1] = {'B', 8, 22, 30, 1, "hello"};
  ui.dialog[2] = {'X', 10, 17, 14, 0, " "};
  ui.dialog[3] = {'X', 11, 17, 14, 0, "X"};
  ui.dialog[4] = {'R', 10, 40, 9, 3, "1"};
  ui.dialog[5] = {'O', 17, 16, 10, 3, "1"};
  int button = RunDialog(ui, 5);
  if (button == 3) MessageBoxHelp(ui, "There is no help for the demo", 1);
  std::string field = host::RTrim(ui.dialog[1].value);
  std::string result = "button=" + std::to_string(button) + " field=[" + field + "] case=[" +
                       ui.dialog[2].value + "] word=[" + ui.dialog[3].value +
                       "] radio=" + ui.dialog[4].value;
  EndScreen(ui);
  std::printf("%s\n", host::Cp437ToUtf8(result).c_str());
  return 0;
}

int RunKeysDemo(UiContext& ui) {
  PaintWindow(ui);
  DrawBox(ui, 8, 20, 40, 7, "Keys", 1);
  WriteAt(ui, 10, 22, "Press keys; q ends", kBarFore, kBoxBack);
  ShowHint(ui, "ready");
  int n = 0;
  for (;;) {
    int code = ReadKey(ui, 12, 22);
    if (code == 'q') break;
    std::string text = "key " + std::to_string(++n) + ": " + std::to_string(code);
    if (code == key::kLeftClick || code == key::kRightHeld)
      text += " at " + std::to_string(PointerRow(ui)) + "," + std::to_string(PointerColumn(ui));
    ShowHint(ui, text);
    WriteAt(ui, 12, 22, host::PadRight(text, 36), kBarFore, kBoxBack);
    if (code == key::kRightHeld) {
      // A held right button repeats on every poll; let it go before the next.
      while (common::MouseButtons(ui.Mouse(), 0) & 2) {
      }
    }
  }
  EndScreen(ui);
  std::printf("keys read: %d\n", n);
  return 0;
}

int RunCancelDemo(UiContext& ui) {
  PaintWindow(ui);
  ShowCancelBox(ui, "Working");
  ShowHint(ui, "working");
  const auto start = std::chrono::steady_clock::now();
  long steps = 0, looks = 0;
  bool cancelled = false;
  unsigned work = 0;
  while (!cancelled) {
    for (unsigned i = 0; i < 64; ++i) work = work * 31 + i;  // one step of the job
    ++steps;
    if (ui.backend.InputMayBeWaiting()) {
      ++looks;
      if (InKey(ui) == key::kEnter) cancelled = true;
    }
    if (steps % 4096 == 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
      break;
  }
  EndScreen(ui);
  std::printf("%s after %ld steps, %ld looks (%u)\n", cancelled ? "cancelled" : "not cancelled",
              steps, looks, work % 10);
  return 0;
}

int RunPopupDemo(UiContext& ui, const std::string& file, int topic) {
  PaintWindow(ui);
  ui.popupHelpFile = file;
  ShowPopupHelp(ui, topic);
  EndScreen(ui);
  std::printf("popup closed\n");
  return 0;
}

int RunChildDemo(UiContext& ui, const std::string& command) {
  PaintWindow(ui);
  ShowHint(ui, "before the child");
  SuspendScreen(ui);
  int status = host::RunShellCommand(command);
  ResumeScreen(ui);
  PaintWindow(ui);
  ShowHint(ui, "after the child, status " + std::to_string(status));
  int code = ReadKey(ui, 0, 0);
  EndScreen(ui);
  std::printf("child key: %d\n", code);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "dialog";
  std::string error;
  std::unique_ptr<host::TerminalBackend> terminal = host::OpenTerminalBackend(error);
  if (!terminal) {
    (void)std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
    return 1;
  }
  UiContext ui(*terminal);
  std::string mark = host::GetEnvironment("ZDT_DEMO_MARK");
  ui.onTerminate = [mark](int) {
    if (!mark.empty()) {
      host::TextOutput out(mark);
      out.WriteLine("terminated");
      out.Close();
    }
  };
  StartScreen(ui);
  int status = 0;
  WithCriticalErrorTrap(ui, [&] {
    if (mode == "dialog") {
      status = RunDialogDemo(ui);
    } else if (mode == "keys") {
      status = RunKeysDemo(ui);
    } else if (mode == "cancel") {
      status = RunCancelDemo(ui);
    } else if (mode == "popup" && argc > 3) {
      status = RunPopupDemo(ui, argv[2], std::atoi(argv[3]));
    } else if (mode == "child" && argc > 2) {
      status = RunChildDemo(ui, argv[2]);
    } else if (mode == "error") {
      PaintWindow(ui);
      ui.commandCode = 13;
      ui.lastKey = 13;
      throw host::RunError(argc > 2 ? std::atoi(argv[2]) : 53, "demo failure");
    } else {
      EndScreen(ui);
      (void)std::fprintf(stderr, "ui_demo: unknown mode %s\n", mode.c_str());
      status = 1;
    }
  });
  return status;
}
