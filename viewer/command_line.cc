/*
 * Sorts the viewer's arguments into a CommandLine, completes a file name and asks for one at the
 * console. The functions share no state, and parsing neither prompts nor adds an extension: an
 * absent picture is simply left unset.
 */
#include "viewer/command_line.h"

#include "host/basic_text.h"
#include "host/console.h"
#include "host/standard_options.h"

namespace viewer {

namespace {

constexpr long kLongestTypedName = 80;

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool options = true;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--png") {
      if (at + 1 >= args.size()) {
        line.valid = false;
        line.problem = "--png needs the name of the PNG file";
        return line;
      }
      // Takes the next word whatever it looks like, and steps past it so it is not read again as a
      // picture.
      line.pngFile = args[++at];
    } else if (options && host::LooksLikeOption(arg)) {
      line.valid = false;
      line.problem = "unknown option " + arg;
      return line;
    } else if (!line.picture) {
      line.picture = arg;
    }
  }
  return line;
}

std::string WithPcxExtension(std::string name) {
  // InStr gives 0 when there is no match.
  if (host::InStr(name, ".") == 0) name += ".pcx";
  return name;
}

std::string PromptForFileName() {
  host::ConsoleWriteLine("ZDTP.EXE - display a PCX file");
  host::ConsoleWriteLine("Enter the name of a 2 or 4 color CGA, 16 color EGA or VGA, or");
  host::ConsoleWriteLine("a 256 color MCGA PCX graphics file");
  host::ConsoleWrite("Enter file name: ");
  std::string typed;
  // A failed read counts as an empty name.
  if (!host::ConsoleReadLine(typed)) typed.clear();
  host::ConsoleWriteLine();
  return host::Left(typed, kLongestTypedName);
}

}  // namespace viewer
