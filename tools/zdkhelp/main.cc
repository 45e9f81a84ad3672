// zdkhelp MODULE FROM HELPBOOK: copies the help book's single module, as zdk
// wrote it, to HELPBOOK (ZDT.HLP) with every link into FROM leading into
// HELPBOOK instead, so that a link inside the help stays inside the help
// wherever the reader finds it.  Lines keep their bytes and their CR LF ends
// (a build script's text handling would drop the CRs).
#include <string>
#include <vector>

#include "bookformat/markup.h"
#include "host/files.h"
#include "host/run_error.h"
#include "host/standard_options.h"
#include "tools/zdkobj/std_streams.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "Usage: zdkhelp MODULE FROM ZDT.HLP\nCopies the help book's module to ZDT.HLP, its links into FROM leading into it.\n";
  if (auto status = host::AnswerStandardOption(argc, argv, "zdkhelp", kUsage)) return *status;
  if (argc != 4) return host::UsageError("zdkhelp", "three file names expected", kUsage);
  const std::string module = argv[1], target = argv[3];
  const std::string from = std::string(1, bookformat::kLinkStart) + argv[2] + ",";
  const std::string bookName = target.substr(target.find_last_of("/\\") + 1);  // npos + 1 = 0
  const std::string to = std::string(1, bookformat::kLinkStart) + bookName + ",";
  const std::string temporary = target + ".new";
  try {
    std::vector<std::string> lines;
    host::TextInput in(module);
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    in.Close();
    host::TextOutput out(temporary);
    for (std::string& l : lines) {
      for (size_t at = l.find(from); at != std::string::npos; at = l.find(from, at + to.size()))
        l.replace(at, from.size(), to);
      out.WriteLine(l);
    }
    out.Close();
    host::RenameFile(temporary, target);
  } catch (const host::RunError& e) {
    zdkobj::WriteStandardError("zdkhelp: cannot copy " + module + " to " + target + " (error " +
                               std::to_string(e.Number()) + ")\n");
    return 1;
  }
  return 0;
}
