// zdk: builds a compiled book from an object file (see builder/builder.h).
#include <string>
#include <string_view>
#include <vector>

#include "builder/builder.h"
#include "builder/settings.h"
#include "host/console.h"
#include "host/console_port.h"
#include "host/standard_options.h"

namespace {

// Shown for --help and handed to the usage error alike, so a change to the options or exit
// statuses has to be carried into this text.
constexpr const char* kUsage =
    "Usage: zdk [COMMAND-FILE] [/B=LEVEL]\n"
    "Builds a hypertext book: an object file (from zdkobj) becomes a book directory\n"
    "that the reader zdt opens.\n"
    "\n"
    "  COMMAND-FILE  five lines, the answers to zdk's questions: the object file,\n"
    "                the destination directory (it must exist), the main output\n"
    "                file (empty: ZDT.TOC), the heading level 1-8 at which modules\n"
    "                break (0: zdk chooses) and a unique file identifier of 1-3\n"
    "                characters (empty: ZDT).  Without it zdk asks the first four.\n"
    "  /B=LEVEL      break modules at this heading level instead (0: zdk chooses)\n"
    "  --            what follows is the command file's name, even if it begins\n"
    "                with \"-\" or \"/B=\"\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Environment:\n"
    "  Temp, TEMP, TMPDIR  where the work files {ZDK}.{X}... and {ZDK}.{K}... go\n"
    "                      (the first one set; none: /tmp)\n"
    "\n"
    "Files: the book goes into the destination directory: the contents ZDT.TOC,\n"
    "the modules ZDT00000.ZDX ..., ZDT.KYW, ZDT.MFL, PACKING.LST, ZDT.CFG, ZDT.BAT,\n"
    "copies of the #INCLUDE files, and of zdt, zdtp, ZDT.HLP and ZDTPOP.HLP, taken\n"
    "from beside zdk or from ../share/zdk.\n"
    "\n"
    "Output: on a terminal, the progress box; in a pipe or under TERM=dumb, plain\n"
    "lines.  Errors and warnings go to standard error as \"zdk: ...\" lines as well,\n"
    "unless standard error is the terminal the box is drawn on.\n"
    "\n"
    "Exit status: 0 for a complete book, 1 after an \"Error: ...\" message, 2 after\n"
    "the critical error handler or a wrong command line, 130 when Ctrl+C stopped\n"
    "the build (nothing of it is left; the destination holds what it held\n"
    "before).  See zdk(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // A standard option that was answered ends the run with its status, before a console is made or
  // a build begun.
  if (auto status = host::AnswerStandardOption(argc, argv, "zdk", kUsage)) return *status;
  // Skips the program name; without arguments the vector is empty, and the builder has to ask its
  // questions.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Parsed here for the sake of the unknown option alone: RunBuilder below receives the raw
  // arguments, not this result.
  const builder::CommandLine commandLine = builder::ParseCommandLine(arguments);
  // Checked before the console is created, so a mistyped option ends as a plain usage error and no
  // build starts.
  if (!commandLine.unknownOption.empty())
    return host::UsageError("zdk", "unknown option " + commandLine.unknownOption, kUsage);
  host::StandardConsole console("zdk");
  // The build runs to its end while the argument is evaluated, so FinishOutput receives a finished
  // status and its own result becomes the exit status. The console outlives both calls.
  return host::FinishOutput("zdk", builder::RunBuilder(arguments, console, /*catchInterrupts=*/true));
}
