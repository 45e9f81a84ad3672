// zdt: the reader.  zdt [BOOK [TOPIC... | --search TEXT...]], where BOOK
// names the book's table of contents (its extension is ignored) or a book's
// directory; without it the book named in ZDT.CFG, else ZDT.  TOPIC opens the
// book at the first keyword, else heading, that begins with it; --search runs
// the book search at start (start_place.h).
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/standard_options.h"
#include "host/environment.h"
#include "host/terminal_backend.h"
#include "reader/app/start_place.h"
#include "reader/app/startup.h"
#include "reader/core/reader_state.h"
#include "reader/toolkit/error_traps.h"


namespace {

constexpr const char* kUsage =
    "Usage: zdt [BOOK | DIRECTORY] [TOPIC... | --search TEXT...]\n"
    "The reader: shows a hypertext book built by zdk full screen in the terminal\n"
    "(at least 80 x 24), with menus, mouse, links, contents, keyword index,\n"
    "history, bookmarks, notepad, search, printing and saving.  F1 opens its help.\n"
    "Keys as in less and info (outside the notepad): / find, n find again, Space\n"
    "and b a page down and up, g and G the first and last line, i go to a keyword\n"
    "index entry (Tab completes), ? help, q exit.\n"
    "\n"
    "  BOOK       the book's table of contents, such as book/ZDT.TOC (the extension\n"
    "             may be left out)\n"
    "  DIRECTORY  a book's directory: the book its ZDT.CFG names, else ZDT.TOC\n"
    "  TOPIC      open at the first keyword, else heading, that begins with it\n"
    "  --search TEXT  run the book search for TEXT at start and show its results\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "Without an argument: the book named in ZDT.CFG (in the current directory, then\n"
    "beside zdt, then on the PATH), else ZDT.TOC.\n"
    "\n"
    "Environment:\n"
    "  TEMP         the work directory (not set: $XDG_STATE_HOME/zdk, else\n"
    "               ~/.local/state/zdk)\n"
    "  ZDT_TRUST_PROGRAMS  1: run the programs a book links to without asking\n"
    "  ZDT, ZDK     the reader's own directory, when the system cannot tell it\n"
    "  ZDT_PRINTER  where printing goes: a file or device, or |COMMAND (default |lp)\n"
    "  ZDT_MOUSE    0 turns the mouse off\n"
    "\n"
    "Files: the work files {ZDT}HST.TMP, {ZDT}NOT.TMP, {ZDT}EDT.TMP, {ZDT}SRC.TMP and\n"
    "{ZDT}WRK.TMP go into a private directory of the run inside the work directory\n"
    "and are deleted at Exit; the bookmarks {ZDT}BKM.TMP stay in the work directory.\n"
    "The help files ZDT.HLP and ZDTPOP.HLP are taken from beside zdt or from\n"
    "../share/zdk.\n"
    "\n"
    "Exit status: 0 after Exit, 1 when the book is missing or the terminal cannot\n"
    "show the reader, 2 after the critical error screen or a wrong command line.\n"
    "Messages after the screen has gone go to standard error.  See zdt(1).\n";

// Lines for the user after the full-screen display has gone: on standard
// error, named by the program unless that is the terminal it drew on.
void ShowAfterScreen(const std::string& line) {
  host::ConsoleWriteMessage(host::ErrorIsDrawnScreen() ? "" : "zdt", line);
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = host::AnswerStandardOption(argc, argv, "zdt", kUsage)) return *status;
  // The command tail is the book ("--" before it lets it begin with "-");
  // the words after it name where to start.
  int book = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--")
    book = 2;
  // Without "--", up to --search (whose text may be anything), a word in
  // the form of an option is none of the reader's.
  for (int i = 1; book == 1 && i < argc && std::string_view(argv[i]) != zdt::kSearchOption; ++i)
    if (host::LooksLikeOption(argv[i]))
      return host::UsageError("zdt", std::string("unknown option ") + argv[i], kUsage);
  const std::string tail = argc > book ? argv[book] : "";
  const zdt::StartPlace place =
      zdt::StartPlaceOf(std::vector<std::string>(argv + std::min(argc, book + 1), argv + argc));

  std::string error;
  std::unique_ptr<host::TerminalBackend> terminal = host::OpenTerminalBackend(error);
  if (!terminal) {
    host::ConsoleWriteMessage("zdt", error);
    return 1;
  }
  std::unique_ptr<zdt::ReaderState> state;
  zdt::WithOutOfMemoryTrap(nullptr, [&] { state = std::make_unique<zdt::ReaderState>(*terminal); });
  const int status = zdt::RunReader(*state, tail, host::ProgramDirectory(), place);
  if (status == zdt::kExitMainFileMissing) {
    // The full-screen display vanishes with the terminal's restoration; the
    // two lines are written again where they stay.
    terminal->Close();
    ShowAfterScreen(zdt::MainFileMissingLine(*state));
    ShowAfterScreen(zdt::kUnableToContinue);
  }
  return status;
}
