// zdkbook: sources to a finished book in one command (see book_maker.h).
#include <string>

#include "host/environment.h"
#include "host/standard_options.h"
#include "tools/zdkbook/book_arguments.h"
#include "tools/zdkbook/book_maker.h"
#include "tools/zdkobj/std_streams.h"

#include "kit_config.h"  // generated: the version

namespace {

int Run(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    zdkobj::WriteStandardOutput(std::string("zdkbook ") + kit::kVersion + "\n");
    return 0;
  }
  zdkbook::BookArguments a = zdkbook::ParseBookArguments(argc, argv);
  if (a.help) {
    zdkobj::WriteStandardOutput(zdkbook::kBookUsage);
    return 0;
  }
  // A wrong command line: exit status 2, as for every program of the kit.
  if (!a.problem.empty())
    return host::UsageError("zdkbook", a.problem + " (zdkbook --help explains)", zdkbook::kBookUsage);
  return zdkbook::MakeBook(a, host::ProgramDirectory());
}

}  // namespace

int main(int argc, char** argv) { return host::FinishOutput("zdkbook", Run(argc, argv)); }
