#include "tools/zdkhelp/help_module.h"

#include <vector>

#include "bookformat/markup.h"
#include "host/files.h"

namespace zdkhelp {

std::string HelpBookName(std::string_view path) {
  return std::string(path.substr(path.find_last_of("/\\") + 1));  // npos + 1 = 0
}

void LeadLinksInto(std::string& line, std::string_view from, std::string_view to) {
  const std::string fromLink = std::string(1, bookformat::kLinkStart).append(from).append(",");
  const std::string toLink = std::string(1, bookformat::kLinkStart).append(to).append(",");
  // The search goes on after the new name: it never looks inside it again.
  for (size_t at = line.find(fromLink); at != std::string::npos; at = line.find(fromLink, at + toLink.size()))
    line.replace(at, fromLink.size(), toLink);
}

void CopyHelpModule(const std::string& module, std::string_view from, const std::string& helpBook) {
  // Read whole first: the help book may be the module itself.
  std::vector<std::string> lines;
  host::TextInput in(module);
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  in.Close();
  const std::string to = HelpBookName(helpBook);
  // Readable by all, as a file the kit installs (less the umask).
  host::TextOutput out(helpBook, host::TextOutput::Mode::kReplace, 0666);
  for (std::string& l : lines) {
    LeadLinksInto(l, from, to);
    out.WriteLine(l);
  }
  out.Close();
}

}  // namespace zdkhelp
