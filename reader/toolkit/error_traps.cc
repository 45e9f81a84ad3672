#include "reader/toolkit/error_traps.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/basic_text.h"
#include "host/codepage437.h"
#include "host/console.h"
#include "reader/toolkit/screen.h"

namespace zdt {

namespace {

constexpr const char* kMemoryLines[] = {
    "Insufficient memory to run Zendrake",
    "Unload any TSRs or other programs and try again",
};

std::vector<std::string> CriticalErrorLines(const UiContext& ui, int failureCode, int line) {
  std::vector<std::string> lines;
  lines.push_back("ZDT.EXE Critical Error in function -" + host::NumberText(ui.commandCode));
  // Code 7 is reported as 9007.
  lines.push_back("Error Number is " + host::NumberText(9000 + failureCode));
  if (line != 0) lines.push_back("Line " + host::NumberText(line));
  if (ui.lastKey != 0) lines.push_back("Position " + host::NumberText(ui.lastKey));
  // Has to stay the last line, because CriticalErrorTrap removes it with pop_back.
  lines.push_back("Press any key to exit");
  return lines;
}

// Lines as PRINT writes them from the top of a cleared screen.
void PrintLines(UiContext& ui, const std::vector<std::string>& lines) {
  // A fault inside a dialog still prints from the screen's top.
  ScreenPlaces places(ui);
  ClearScreen(ui, 7, 0);
  CursorOff(ui);
  int row = 1;
  for (const std::string& text : lines) WriteAt(ui, row++, 1, text, 7, 0);
  PlaceCursor(ui, row, 1);
}

}  // namespace

// dynamic_cast also accepts derived classes. An exception of none of the listed types is reported
// as an illegal function call.
int FailureCodeOf(const std::exception& fault) {
  if (dynamic_cast<const std::bad_alloc*>(&fault) != nullptr) return host::err::kOutOfMemory;
  if (dynamic_cast<const std::out_of_range*>(&fault) != nullptr)
    return host::err::kSubscriptOutOfRange;
  if (dynamic_cast<const std::length_error*>(&fault) != nullptr)
    return host::err::kOutOfStringSpace;
  if (dynamic_cast<const std::overflow_error*>(&fault) != nullptr) return host::err::kOverflow;
  return host::err::kIllegalFunctionCall;
}

void ShowCriticalErrorScreen(UiContext& ui, int failureCode, int line) {
  PrintLines(ui, CriticalErrorLines(ui, failureCode, line));
  // PrintLines turned the cursor off; it is shown again below the prompt while a key is awaited.
  ui.screen.SetCursorVisible(true);
  ui.backend.Present();
  // One key, read without echo and discarded; no wait when nobody can
  // answer.
  for (;;) {
    // A key already waiting is taken before asking whether anyone can answer, so queued input is
    // still consumed.
    if (ui.backend.TakeKey()) break;
    if (!ui.backend.WaitsForUser()) break;
    ui.backend.WaitForInput(-1);
  }
}

void CriticalErrorTrap(UiContext& ui, int failureCode, int line) {
  std::vector<std::string> lines = CriticalErrorLines(ui, failureCode, line);
  ui.backend.Resume();  // a failure while a child program had the terminal
  ShowCriticalErrorScreen(ui, failureCode, line);
  ui.backend.Close();
  // The full-screen display is gone with the terminal's alternate screen;
  // the report stays readable below the shell prompt.
  lines.pop_back();
  for (const std::string& text : lines) host::ConsoleWriteMessage("", text);
  std::exit(kTrapExitStatus);
}

void ShowOutOfMemoryMessage(UiContext* ui) {
  // With a UI the text goes through its screen, otherwise straight to the console. Neither path
  // waits for a key.
  if (ui != nullptr) {
    PrintLines(*ui, {kMemoryLines[0], kMemoryLines[1]});
    ui->backend.Present();
    return;
  }
  host::ConsoleClearScreen();
  for (const char* text : kMemoryLines) host::ConsoleWriteLine(text);
  host::ConsoleFlush();
}

void OutOfMemoryTrap(UiContext* ui) {
  ShowOutOfMemoryMessage(ui);
  // Closing the display takes the drawn message with it, so it is repeated on the console. With a
  // null ui it is already there.
  if (ui != nullptr) {
    ui->backend.Close();
    for (const char* text : kMemoryLines) host::ConsoleWriteLine(text);
    host::ConsoleFlush();
  }
  std::exit(kTrapExitStatus);
}

}  // namespace zdt
