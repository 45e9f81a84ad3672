/*
 * Compares the sole argument with two fixed words and writes the answer, leaving the exit to the
 * caller.
 */
#include "host/standard_options.h"

#include <string>

#include "host/console.h"
#include "kit_config.h"  // generated: the version

namespace host {

bool AnswerStandardOption(int argc, char** argv, std::string_view program, std::string_view usage) {
  // argc includes the program name, so 2 means one argument.
  if (argc != 2) return false;
  const std::string_view argument = argv[1];
  if (argument == "--help") {
    ConsoleWriteBytes(usage);
    return true;
  }
  if (argument == "--version") {
    ConsoleWriteBytes(std::string(program) + " " + kit::kVersion + "\n");
    return true;
  }
  return false;
}

}  // namespace host
