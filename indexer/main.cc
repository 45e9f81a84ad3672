// zdkindex module-file-list [/I-index] [/W-work]
#include <string>
#include <string_view>

#include "host/console.h"
#include "host/console_port.h"
#include "host/environment.h"
#include "host/standard_options.h"
#include "indexer/indexer.h"

namespace {

constexpr const char* kUsage =
    "Usage: zdkindex MODULE-FILE-LIST [/I-INDEX] [/W-WORK]\n"
    "Writes the word index of a book built by zdk, which the reader's book search\n"
    "uses, and adds its name to the book's PACKING.LST.\n"
    "\n"
    "  MODULE-FILE-LIST  the book's module file list, such as book/ZDT.MFL (\".MFL\"\n"
    "                    is added to a name without an extension)\n"
    "  /I-INDEX          the index to write (default: the list's name with \".IDX\")\n"
    "  /W-WORK           the work file of the merges (\".$W$\" is added)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "Options begin an argument; text after an option belongs to it, so the module\n"
    "file list comes first.\n"
    "\n"
    "Environment:\n"
    "  TEMP  the directory of the default work file {ZDK}WRK.$W$ (not set, or\n"
    "        another user's or writable by others: the current directory)\n"
    "\n"
    "Exit status: 0 after a complete run, 1 when the run cannot start, 2 after\n"
    "\"ZDKINDEX Unexpected error\", 130 when Ctrl+C stopped it (the previous index\n"
    "stays; nothing of the run is left).  See zdkindex(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (host::AnswerStandardOption(argc, argv, "zdkindex", kUsage)) return 0;
  indexer::IndexerSettings settings;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) settings.commandTail += ' ';
    settings.commandTail += argv[i];
  }
  settings.temp = host::GetEnvironment("TEMP");
  settings.availableMemory = host::AvailableMemory();
  settings.catchInterrupts = true;
  host::StandardConsole console;
  return indexer::RunIndexer(settings, console);
}
