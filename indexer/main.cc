// zdkindex module-file-list [/I-index] [/W-work]
#include <string>
#include <string_view>

#include "host/console.h"
#include "host/basic_text.h"
#include "host/console_port.h"
#include "host/environment.h"
#include "host/run_directory.h"
#include "host/standard_options.h"
#include "indexer/command_line.h"
#include "indexer/indexer.h"

namespace {

// Passed to the standard options and to both usage errors below. It restates option rules and exit
// statuses that are set in code, so a change there has to be repeated here.
constexpr const char* kUsage =
    "Usage: zdkindex MODULE-FILE-LIST [/I-INDEX] [/W-WORK]\n"
    "Writes the word index of a book built by zdk, which the reader's book search\n"
    "uses, and adds its name to the book's PACKING.LST.\n"
    "\n"
    "  MODULE-FILE-LIST  the book's module file list, such as book/ZDT.MFL (\".MFL\"\n"
    "                    is added to a name without an extension)\n"
    "  /I-INDEX          the index to write (default: the list's name with \".IDX\")\n"
    "  /W-WORK           the work file of the merges (\".$W$\" is added)\n"
    "  --                what follows is text of the names, not options\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "Options begin an argument, in either letter case; text after an option\n"
    "belongs to it, so the module file list comes first.\n"
    "\n"
    "Environment:\n"
    "  TEMP, TMPDIR  where the default work file {ZDK}WRK...$W$ goes (the first\n"
    "                one set; none: /tmp); one another user owns, or others can\n"
    "                write to without the sticky bit, is not used: /tmp is\n"
    "\n"
    "Output: plain lines in a pipe or under TERM=dumb.  Errors and warnings go to\n"
    "standard error as \"zdkindex: ...\" lines as well, unless standard error is\n"
    "the terminal the program draws on; only there does it wait for a key.\n"
    "\n"
    "Exit status: 0 after a complete run, 1 when the run cannot start (such as a\n"
    "missing module file list), 2 after \"ZDKINDEX Unexpected error\" or a wrong\n"
    "command line, 130 when Ctrl+C stopped it (the previous index stays; nothing\n"
    "of the run is left).  See zdkindex(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // A standard option ends the program with its own status before the arguments are split, so it
  // needs no module file list.
  if (auto status = host::AnswerStandardOption(argc, argv, "zdkindex", kUsage)) return *status;
  const indexer::CommandWords words = indexer::SplitArguments(argc, argv);
  // Checked before the missing list, so an unknown option is named even when no list was given.
  if (!words.unknownOption.empty())
    return host::UsageError("zdkindex", "unknown option " + words.unknownOption, kUsage);
  // The list may stand in either tail: after "--" it arrives in literalTail while tail can be
  // empty. A tail of blanks counts as empty.
  if (host::Trim(words.tail).empty() && host::Trim(words.literalTail).empty())
    return host::UsageError("zdkindex", "no module file list given", kUsage);
  // forcedBufferSize keeps its default 0, so B comes from the available memory.
  indexer::IndexerSettings settings;
  settings.commandTail = words.tail;
  settings.literalTail = words.literalTail;
  // Never the current directory: it may be one the user cannot write.
  settings.temp = host::ScratchDirectoryFrom({"TEMP", "TMPDIR"});
  settings.availableMemory = host::AvailableMemory();
  // Makes Ctrl+C end the run with 128 + 2 = 130, the status the help text promises.
  settings.catchInterrupts = true;
  host::StandardConsole console("zdkindex");
  // RunIndexer finishes first and hands its status to FinishOutput, whose result becomes the exit
  // status; the console outlives both calls.
  return host::FinishOutput("zdkindex", indexer::RunIndexer(settings, console));
}
