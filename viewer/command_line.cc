/*
 * Settles which picture to show and where: ParseCommandLine reads the arguments, PromptForFileName
 * asks for a name at the console, and WithPcxExtension completes a name from either source.
 */
#include "viewer/command_line.h"

#include "host/basic_text.h"
#include "host/console.h"

namespace viewer {

namespace {

constexpr long kLongestTypedName = 80;

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  size_t at = 0;
  // The option counts only as the first argument; after a picture name, "--png" is ignored along
  // with the rest.
  if (at < args.size() && args[at] == "--png") {
    if (at + 1 >= args.size()) {
      line.valid = false;
      return line;
    }
    line.pngFile = args[at + 1];
    at += 2;
  }
  if (at < args.size()) line.picture = args[at];
  return line;
}

std::string WithPcxExtension(std::string name) {
  if (host::InStr(name, ".") == 0) name += ".pcx";
  return name;
}

std::string PromptForFileName() {
  host::ConsoleWriteLine("ZDTP.EXE - display a PCX file");
  host::ConsoleWriteLine("Enter the name of a 2 or 4 color CGA, 16 color EGA or VGA, or");
  host::ConsoleWriteLine("a 256 color MCGA PCX graphics file");
  host::ConsoleWrite("Enter file name: ");
  std::string typed;
  // Clearing makes a failed read an empty name, whatever typed holds by then.
  if (!host::ConsoleReadLine(typed)) typed.clear();
  host::ConsoleWriteLine();
  return host::Left(typed, kLongestTypedName);
}

}  // namespace viewer
