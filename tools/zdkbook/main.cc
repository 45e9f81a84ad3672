// zdkbook: sources to a finished book in one command (see book_maker.h).
#include "host/environment.h"
#include "tools/zdkbook/book_arguments.h"
#include "tools/zdkbook/book_maker.h"
#include "tools/zdkobj/std_streams.h"

int main(int argc, char** argv) {
  zdkbook::BookArguments a = zdkbook::ParseBookArguments(argc, argv);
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
