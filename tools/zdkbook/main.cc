// zdkbook: sources to a finished book in one command (see book_maker.h).
#include <string>

#include "host/environment.h"
#include "tools/zdkbook/book_arguments.h"
#include "tools/zdkbook/book_maker.h"
#include "tools/zdkobj/std_streams.h"

#include "kit_config.h"  // generated: the version

int main(int argc, char** argv) {
  // Recognised only as the sole argument; beside others it goes to the parser like any word.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    zdkobj::WriteStandardOutput(std::string("zdkbook ") + kit::kVersion + "\n");
    return 0;
  }
  zdkbook::BookArguments a = zdkbook::ParseBookArguments(argc, argv);
  // Asked before the problem, so a line that sets help prints the usage even if something else in
  // it is wrong.
  if (a.help) {
    zdkobj::WriteStandardOutput(zdkbook::kBookUsage);
    return 0;
  }
  if (!a.problem.empty()) {
    zdkobj::WriteStandardError("zdkbook: " + a.problem + " (zdkbook --help explains)\n");
    return 1;
  }
  return zdkbook::MakeBook(a, host::ProgramDirectory());
}
