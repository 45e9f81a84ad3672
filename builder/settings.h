// Start-up of the builder: the command line, the command file or the four
// prompts, the checks of the settings and the names derived from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "builder/builder_state.h"

namespace builder {

// What the command line asks for.  The first word that is not "/B=" names
// the command file (further such words join it with a blank, as one DOS
// command tail); a "/B=" word in any letter case gives the break level.  A
// word that begins with "-" is an option zdk does not have, unless it comes
// after "--", which makes every later word part of the name.
struct CommandLine {
  std::string commandFile;  // empty: ask the questions
  bool hasBreakOption = false;
  int16_t breakOption = 0;
  std::string unknownOption;  // the first one, when there is one
};
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// INPUT of one answer: leading blanks skipped; a quoted answer may hold a
// comma; an unquoted one may not.  Nothing when the answer is refused.
std::optional<std::string> ParseTextAnswer(const std::string& answer);
// A whole number of the 16-bit range (a fraction is rounded, halves to
// even); an empty answer is 0.  Nothing when refused.
std::optional<int16_t> ParseNumberAnswer(const std::string& answer);
// The leading number of a command-file line, rounded; lines without a number
// give 0, numbers beyond the 16-bit range a value the break check refuses.
int16_t BreakLevelFromText(const std::string& text);

// Steps up to the checks: reads the settings from the command file or the
// prompts, applies their treatments and checks them.  Returns nothing when
// the run goes on, else the exit status of an orderly stop (the message is
// shown).  A command file of fewer than five lines, or standard input ending
// before the last answer, throws RunError 62.
std::optional<int> ReadSettings(BuilderState& state, const CommandLine& commandLine);

// The derived names (MainBase and the files named after it).
void DeriveNames(BuilderState& state);
// MainBase of a destination directory and main output name: the last path
// component cut before its first "." and in capitals.
std::string MainBaseOf(const std::string& destDir, const std::string& mainOutput);

}  // namespace builder
