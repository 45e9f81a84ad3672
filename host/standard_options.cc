/*
 * Answers the options common to the programs, words usage errors and settles the exit status at
 * the end. AnswerStandardOption itself goes through FinishOutput, so a caller that gets a status
 * back has standard output already closed and has only to exit with it.
 */
#include "host/standard_options.h"

#include <string>

#include "host/console.h"
#include "kit_config.h"  // generated: the version

namespace host {

std::optional<int> AnswerStandardOption(int argc, char** argv, std::string_view program, std::string_view usage) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--help")
    ConsoleWriteBytes(usage);
  else if (argument == "--version")
    ConsoleWriteBytes(std::string(program) + " " + kit::kVersion + "\n");
  else
    return std::nullopt;
  return FinishOutput(program, 0);
}

bool LooksLikeOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-' && argument != "--";
}

int UsageError(std::string_view program, std::string_view problem, std::string_view usage) {
  std::string text(program);
  text += ": ";
  // The problem may quote an argument: its control bytes are not sent on.
  for (char c : problem) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  text += '\n';
  // When usage has no newline, find gives npos and substr takes the whole text.
  text += usage.substr(0, usage.find('\n'));
  text += '\n';
  ConsoleWriteErrorBytes(text);
  return kExitUsage;
}

int FinishOutput(std::string_view program, int status) {
  std::string why;
  if (ConsoleCloseOutput(why)) return status;
  ConsoleWriteErrorBytes(std::string(program) + ": cannot write standard output: " + why + "\n");
  // An earlier failure keeps its own status: 2 stays 2, only 0 becomes 1.
  return status == 0 ? 1 : status;
}

}  // namespace host
