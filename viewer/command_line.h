// zdtp's command line and prompt.
//
//   zdtp [PICTURE]               shows the picture in the terminal until a key
//   zdtp --png OUT.png [PICTURE] writes the emulated screen as a PNG instead
// Only the first picture argument is used; without one the viewer asks for
// the name.  A name without "." gets ".pcx".  Any other word that begins
// with "-" is an unknown option, not a picture, unless it comes after "--",
// which ends the options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

struct CommandLine {
  bool valid = true;                  // false: "--png" without its file, or an unknown option
  std::string problem;                // why not valid
  std::optional<std::string> pngFile;
  std::optional<std::string> picture;
};

// args without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// ".pcx" appended when the name has no "." anywhere.
std::string WithPcxExtension(std::string name);

// The prompt: three lines, "Enter file name: ", at most 80 characters read,
// then an empty line.  The end of input reads as an empty name.
std::string PromptForFileName();

}  // namespace viewer
