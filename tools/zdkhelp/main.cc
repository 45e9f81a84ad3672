// zdkhelp MODULE FROM HELPBOOK: copies the help book's single module, as zdk
// wrote it, to HELPBOOK (ZDT.HLP) with every link into FROM leading into
// HELPBOOK instead, so that a link inside the help stays inside the help
// wherever the reader finds it.  Lines keep their bytes and their CR LF ends
// (a build script's text handling would drop the CRs).
#include <string>

#include "host/run_error.h"
#include "host/standard_options.h"
#include "tools/zdkhelp/help_module.h"
#include "tools/zdkobj/std_streams.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "Usage: zdkhelp MODULE FROM ZDT.HLP\nCopies the help book's module to ZDT.HLP, its links into FROM leading into it.\n";
  if (auto status = host::AnswerStandardOption(argc, argv, "zdkhelp", kUsage)) return *status;
  if (argc != 4) return host::UsageError("zdkhelp", "three file names expected", kUsage);
  const std::string module = argv[1], target = argv[3];
  try {
    zdkhelp::CopyHelpModule(module, argv[2], target);
  } catch (const host::RunError& e) {
    zdkobj::WriteStandardError("zdkhelp: cannot copy " + module + " to " + target + " (error " +
                               std::to_string(e.Number()) + ")\n");
    return 1;
  }
  return 0;
}
