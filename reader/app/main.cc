// zdt: the reader.  zdt [BOOK], where BOOK names the book's table of
// contents (its extension is ignored); without it the book named in ZDT.CFG,
// else ZDT.
#include <memory>
#include <string>

#include "host/console.h"
#include "host/environment.h"
#include "host/terminal_backend.h"
#include "reader/app/startup.h"
#include "reader/core/reader_state.h"
#include "reader/toolkit/error_traps.h"

int main(int argc, char** argv) {
  // The command tail: everything after the program name, as one text.
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);

  std::string error;
  std::unique_ptr<host::TerminalBackend> terminal = host::OpenTerminalBackend(error);
  if (!terminal) {
    host::ConsoleWriteLine("zdt: " + error);
    return 1;
  }
  std::unique_ptr<zdt::ReaderState> state;
  zdt::WithOutOfMemoryTrap(nullptr, [&] { state = std::make_unique<zdt::ReaderState>(*terminal); });
  const int status = zdt::RunReader(*state, tail, host::ProgramDirectory());
  if (status == zdt::kExitMainFileMissing) {
    // The full-screen display vanishes with the terminal's restoration; the
    // two lines are written again where they stay.
    terminal->Close();
    host::ConsoleWriteLine(zdt::MainFileMissingLine(*state));
    host::ConsoleWriteLine(zdt::kUnableToContinue);
  }
  return status;
}
