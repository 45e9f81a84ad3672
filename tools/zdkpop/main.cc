// zdkpop: writes the reader's pop-up help file from its readable source.
#include <string>
#include <vector>

#include "host/files.h"
#include "host/run_error.h"
#include "host/standard_options.h"
#include "tools/zdkobj/std_streams.h"
#include "tools/zdkpop/popup_source.h"

// Works in three stages: read the whole source, parse it, write the target. A failure in any stage
// gives a message on standard error and the result 1.
int main(int argc, char** argv) {
  constexpr const char* kUsage = "Usage: zdkpop SOURCE ZDTPOP.HLP\nWrites the reader's pop-up help file from its source.\n";
  if (auto status = host::AnswerStandardOption(argc, argv, "zdkpop", kUsage)) return *status;
  if (argc != 3) return host::UsageError("zdkpop", "two file names expected", kUsage);
  std::string source = argv[1], target = argv[2];
  std::vector<std::string> lines;
  try {
    host::TextInput in(source);
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    in.Close();
  } catch (const host::RunError& e) {
    zdkobj::WriteStandardError("zdkpop: cannot read " + source + " (error " + std::to_string(e.Number()) + ")\n");
    return 1;
  }
  zdkpop::PopupSource parsed = zdkpop::ParsePopupSource(lines);
  // The target is opened only after this check, so a source with errors leaves an existing help
  // file untouched.
  if (!parsed.diagnostics.empty()) {
    std::string text;
    for (const auto& d : parsed.diagnostics)
      text += source + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": error: " + d.message + "\n";
    zdkobj::WriteStandardError(text + "zdkpop: " + target + " not written\n");
    return 1;
  }
  // A separate try from the reading one, so the message names the file that failed.
  try {
    host::TextOutput out(target);
    for (const std::string& l : zdkpop::EncodePopupFile(parsed.topics)) out.WriteLine(l);
    out.Close();
  } catch (const host::RunError& e) {
    zdkobj::WriteStandardError("zdkpop: cannot write " + target + " (error " + std::to_string(e.Number()) + ")\n");
    return 1;
  }
  return 0;
}
