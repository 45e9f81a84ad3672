// zdt: the reader.  zdt [BOOK [TOPIC... | --search TEXT...]], where BOOK
// names the book's table of contents (its extension is ignored); without it
// the book named in ZDT.CFG, else ZDT.  TOPIC opens the book at the first
// keyword, else heading, that begins with it; --search runs the book search
// at start (start_place.h).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/environment.h"
#include "host/terminal_backend.h"
#include "reader/app/startup.h"
#include "reader/core/reader_state.h"
#include "reader/toolkit/error_traps.h"

int main(int argc, char** argv) {
  // The command tail is the book; the words after it name where to start.
  const std::string tail = argc > 1 ? argv[1] : "";
  const zdt::StartPlace place =
      zdt::StartPlaceOf(std::vector<std::string>(argv + std::min(argc, 2), argv + argc));

  std::string error;
  std::unique_ptr<host::TerminalBackend> terminal = host::OpenTerminalBackend(error);
  if (!terminal) {
    host::ConsoleWriteLine("zdt: " + error);
    return 1;
  }
  std::unique_ptr<zdt::ReaderState> state;
  zdt::WithOutOfMemoryTrap(nullptr, [&] { state = std::make_unique<zdt::ReaderState>(*terminal); });
  const int status = zdt::RunReader(*state, tail, host::ProgramDirectory(), place);
  if (status == zdt::kExitMainFileMissing) {
    // The full-screen display vanishes with the terminal's restoration; the
    // two lines are written again where they stay.
    terminal->Close();
    host::ConsoleWriteLine(zdt::MainFileMissingLine(*state));
    host::ConsoleWriteLine(zdt::kUnableToContinue);
  }
  return status;
}
