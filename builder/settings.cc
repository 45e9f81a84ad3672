#include "builder/settings.h"

#include <cmath>

#include "bookformat/book_names.h"
#include "builder/builder.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/environment.h"
#include "host/files.h"
#include "host/run_directory.h"
#include "host/run_error.h"
#include "host/standard_options.h"

namespace builder {

using host::InStr;
using host::Mid;
using host::NumberText;
using host::Trim;
using host::UCase;

namespace {

// A number outside the 16-bit range, kept out of range for the checks.
int16_t ClampToRange(double value, int16_t outside) {
  if (!(value >= -32768.5 && value <= 32767.5)) return outside;
  long long n = host::RoundHalfEven(value);
  if (n < -32768 || n > 32767) return outside;
  return static_cast<int16_t>(n);
}

std::string WithHostSeparators(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string AsDirectory(std::string dir) {
  dir = WithHostSeparators(Trim(dir));
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// One prompt as INPUT shows it: the text and "? ", asked again while the
// answer is refused.  Reading past the end of the input is error 62, as
// INPUT made it: a script that runs out of answers must not build a book
// into the current directory with made-up answers, nor wait forever.
template <typename Parse>
auto Ask(BuilderState& state, const std::string& prompt, Parse parse) {
  host::Console& con = state.console;
  for (;;) {
    con.Write(prompt + "? ");
    std::string answer;
    bool got = con.ReadLine(answer);
    if (!con.InputIsTerminal()) con.WriteLine();
    if (!got) {
      state.criticalNote = "no answer: end of input";
      throw host::RunError(host::err::kInputPastEnd, "standard input");
    }
    if (auto value = parse(answer)) return *value;
    con.WriteLine("Redo from start");
  }
}

const char* const kLabels[5] = {
    "Input (object) file:",
    "Destination directory:",
    "Main output (table of contents) file:",
    "Break modules at heading (1-8):",
    "Unique file identifier (Max 3 characters):",
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine cl;
  bool options = true;
  for (const std::string& word : arguments) {
    if (options && word == "--") {
      options = false;
      continue;
    }
    if (options && host::LooksLikeOption(word)) {
      if (cl.unknownOption.empty()) cl.unknownOption = word;
      continue;
    }
    if (options && UCase(host::Left(word, 3)) == "/B=") {
      cl.hasBreakOption = true;
      // Out of range selects the automatic choice, as any level outside 1-8 does.
      cl.breakOption = ClampToRange(host::Val(Mid(word, 4)), 0);
      continue;
    }
    std::string w = host::LTrim(word);
    if (w.empty()) continue;
    cl.commandFile += (cl.commandFile.empty() ? "" : " ") + w;
  }
  return cl;
}

std::optional<std::string> ParseTextAnswer(const std::string& answer) {
  std::string a = host::LTrim(answer);
  if (!a.empty() && a[0] == '"') {
    long close = InStr(2, a, "\"");
    if (close == 0) return Mid(a, 2);
    if (!Trim(Mid(a, close + 1)).empty()) return std::nullopt;
    return Mid(a, 2, close - 2);
  }
  if (InStr(a, ",") > 0) return std::nullopt;
  return host::RTrim(a);
}

std::optional<int16_t> ParseNumberAnswer(const std::string& answer) {
  std::string a = Trim(answer);
  if (a.empty()) return int16_t{0};
  size_t i = 0;
  if (a[i] == '+' || a[i] == '-') ++i;
  size_t digits = 0;
  while (i < a.size() && a[i] >= '0' && a[i] <= '9') ++i, ++digits;
  if (i < a.size() && a[i] == '.') {
    ++i;
    while (i < a.size() && a[i] >= '0' && a[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < a.size() && (a[i] == 'E' || a[i] == 'e' || a[i] == 'D' || a[i] == 'd')) {
    ++i;
    if (i < a.size() && (a[i] == '+' || a[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < a.size() && a[i] >= '0' && a[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != a.size()) return std::nullopt;
  std::string number = a;
  for (char& c : number)
    if (c == 'D' || c == 'd') c = 'E';
  double value = std::strtod(number.c_str(), nullptr);
  if (!(value >= -32768.5 && value <= 32767.5)) return std::nullopt;
  long long n = host::RoundHalfEven(value);
  if (n < -32768 || n > 32767) return std::nullopt;
  return static_cast<int16_t>(n);
}

int16_t BreakLevelFromText(const std::string& text) { return ClampToRange(host::Val(text), -1); }

namespace {

// The five lines of the command file, each echoed after its label; false
// after the refusal of a missing file.
bool ReadCommandFile(BuilderState& state, const std::string& commandFile) {
  host::Console& con = state.console;
  Settings& s = state.settings;
  // A script may hand the command file over a pipe (zdk /dev/stdin).
  const std::string name = Trim(commandFile);
  if (!host::CanOpenForReading(name, host::Source::kFileOrPipe)) {
    Refuse(state, "Command file (" + commandFile + ") not found!");
    return false;
  }
  host::TextInput in(name, host::Source::kFileOrPipe);
  std::string lines[5];
  for (int i = 0; i < 5; ++i) {
    try {
      lines[i] = in.LineInput();
    } catch (const host::RunError& e) {
      if (e.Number() == host::err::kInputPastEnd)
        state.criticalNote = "the command file ended before its fifth line";
      throw;
    }
    if (i == 3) {
      s.breakLevel = BreakLevelFromText(lines[i]);
      con.WriteLine(kLabels[i] + NumberText(s.breakLevel));
    } else {
      con.WriteLine(kLabels[i] + lines[i]);
    }
  }
  in.Close();
  s.objectFile = lines[0];
  s.destDir = lines[1];
  s.mainOutput = lines[2];
  s.uniqueId = lines[4];
  return true;
}

// The four prompts; false after FatalError on the object file's answer.
bool AskSettings(BuilderState& state) {
  Settings& s = state.settings;
  s.objectFile = Ask(state, "Input (object) file ", ParseTextAnswer);
  if (Trim(s.objectFile).empty()) {
    FatalError(state, "No object file ");
    return false;
  }
  if (common::FileExists(s.objectFile) == 0) {
    FatalError(state, "File not found: " + s.objectFile);
    return false;
  }
  s.destDir = Ask(state, "Destination directory:", ParseTextAnswer);
  s.mainOutput = Ask(state, "Main output file:", ParseTextAnswer);
  s.breakLevel = Ask(state, "Break modules at heading (1-8):", ParseNumberAnswer);
  return true;
}

// The treatments of the settings as read, and the work directory.
void ApplyTreatments(Settings& s) {
  s.objectFile = Trim(s.objectFile);
  s.destDir = AsDirectory(s.destDir);
  // The host has no current drive whose root an empty answer could mean:
  // an empty destination is the working directory.
  if (s.destDir.empty()) s.destDir = "./";
  s.mainOutput = WithHostSeparators(Trim(s.mainOutput));
  if (s.mainOutput.empty()) s.mainOutput = bookformat::kDefaultMainFile;
  s.uniqueId = Trim(s.uniqueId);
  if (s.uniqueId.empty()) s.uniqueId = bookformat::kDefaultUniqueId;
  // Never the current directory: it may be one the user cannot write, or a
  // book's directory.
  s.workDir = AsDirectory(host::ScratchDirectoryFrom({"Temp", "TEMP", "TMPDIR"}));
}

// false after the refusal of the first setting that fails its check.
bool CheckSettings(BuilderState& state) {
  Settings& s = state.settings;
  if (common::FileExists(s.objectFile) == 0) {
    Refuse(state, s.objectFile + " not found!");
    return false;
  }
  if (s.breakLevel < 0 || s.breakLevel > 8) {
    Refuse(state, "invalid break value");
    return false;
  }
  // A separator would put the modules into another directory than the book.
  if (s.uniqueId.size() > 3 || InStr(s.uniqueId, " ") > 0 || InStr(s.uniqueId, "/") > 0 ||
      InStr(s.uniqueId, "\\") > 0) {
    Refuse(state, "Invalid unique file identifier");
    return false;
  }
  // The builder makes no directory.  Found out only when the first book file
  // cannot be created, it would leave a configuration warning, a work file
  // and an error naming a file the user never asked for.
  if (!host::DirectoryExists(s.destDir)) {
    const std::string asFile = s.destDir.size() > 1 ? s.destDir.substr(0, s.destDir.size() - 1) : s.destDir;
    Refuse(state, "Destination directory (" + s.destDir + ") " +
                      (host::CanOpenForReading(asFile) ? "is not a directory" : "does not exist"));
    return false;
  }
  return true;
}

// A work directory another user owns, or others can write to without the
// sticky bit, could let them read or replace the work lists while the book is
// built: /tmp serves instead, and the warning says so.
void RefuseSharedWorkDirectory(BuilderState& state) {
  std::string& dir = state.settings.workDir;
  if (dir.empty()) return;
  const std::string why = host::ScratchDirectoryRefusal(host::ToHostSeparators(dir));
  if (why.empty()) return;
  const std::string fallback = AsDirectory(host::ScratchFallback(Trim(dir)));
  const std::string warning = "Warning: work directory " + dir + " not used (" + why +
                              "); the work files go to " +
                              (fallback.empty() ? "the current directory" : fallback);
  state.console.WriteLine(warning);
  NoteWarning(state, warning);
  state.console.Beep();
  dir = fallback;
}

}  // namespace

std::optional<int> ReadSettings(BuilderState& state, const CommandLine& commandLine) {
  const bool read = commandLine.commandFile.empty() ? AskSettings(state)
                                                    : ReadCommandFile(state, commandLine.commandFile);
  if (!read) return kExitRefused;
  ApplyTreatments(state.settings);
  RefuseSharedWorkDirectory(state);
  if (!CheckSettings(state)) return kExitRefused;
  state.settings.hasBreakOption = commandLine.hasBreakOption;
  state.settings.breakOption = commandLine.breakOption;
  return std::nullopt;
}

std::string MainBaseOf(const std::string& destDir, const std::string& mainOutput) {
  std::string whole = destDir + mainOutput;
  size_t slash = whole.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string last = whole.substr(start);
  size_t dot = last.find('.');
  if (dot != std::string::npos) last.resize(dot);
  // Only the file's own name goes into capitals: on the host the directory
  // is a real path whose letter case matters.
  return whole.substr(0, start) + UCase(last);
}

void DeriveNames(BuilderState& state) {
  const Settings& s = state.settings;
  DerivedNames& n = state.names;
  n.mainBase = MainBaseOf(s.destDir, s.mainOutput);
  n.tocFile = n.mainBase + ".TOC";
  n.keywordFile = n.mainBase + ".KYW";
  n.moduleListFile = n.mainBase + ".MFL";
  n.batchFile = n.mainBase + ".BAT";
  n.targetListFile = s.workDir + "{ZDK}.{X}";
  n.keywordListFile = s.workDir + "{ZDK}.{K}";
  n.packingListFile = s.destDir + bookformat::kPackingList;
  n.configFile = s.destDir + bookformat::kReaderConfig;
  n.firstModuleFile = bookformat::ModuleFileName(s.uniqueId, 0);
  state.settings.builderDir = host::ProgramDirectory();
  if (state.settings.builderDir.empty()) state.settings.builderDir = common::FindFileDirectory("zdk");
}

}  // namespace builder
