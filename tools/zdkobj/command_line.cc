/*
 * Turns the command line into Arguments, those into ConvertOptions and a list of sources, and a
 * finished conversion's diagnostics into the text shown to the user. Failures on the way are
 * passed back as text: parsing leaves its message in Arguments::problem, and ReadSources returns
 * one, empty when all went well. A caller should therefore look at problem before using the other
 * fields. Ordinary files are not loaded here but given a reader that the conversion calls when it
 * needs the bytes.
 */
#include "tools/zdkobj/command_line.h"

#include <new>
#include <set>
#include <utility>

#include "host/environment.h"
#include "host/file_tree.h"
#include "host/files.h"
#include "tools/zdkobj/include_files.h"

namespace zdkobj {

namespace {

// Applies to errors and to warnings separately, so a flood of warnings cannot push an error out of
// sight.
constexpr int kMaxShown = 50;

// Takes both "--width=60" and "--width 60". In the second form i moves on to the value, so that
// the caller's loop does not read it as a file name. On false, a.problem is already set.
bool TakeValue(int argc, char** argv, int& i, const std::string& option, std::string& value, Arguments& a) {
  std::string arg = argv[i];
  if (arg.rfind(option + "=", 0) == 0) {
    value = arg.substr(option.size() + 1);
    return true;
  }
  if (++i >= argc) {
    a.problem = option + " needs a value";
    return false;
  }
  value = argv[i];
  return true;
}

// The whole text must be used up: "16" passes, "16x" stops after 2 of 3 characters and fails. An
// empty or overflowing number makes stoi throw, which also gives false.
bool Number(const std::string& text, int& n) {
  size_t used = 0;
  try {
    n = std::stoi(text, &used);
  } catch (...) {
    return false;
  }
  return used > 0 && used == text.size();
}

// The "=" is part of the comparison, so "--widths" is not taken for "--width".
bool Is(const std::string& arg, const char* option) {
  std::string o = option;
  return arg == o || arg.rfind(o + "=", 0) == 0;
}

// The file in one piece of exactly its size: reading it in blocks would let
// the text grow by doubling and, for a while, take its size three times.
std::string ReadWholeFile(const std::string& name) {
  long long length = host::FileLength(name);
  if (length <= 0) return host::ReadFileBytes(name);  // empty, or a pipe
  // The record length is the file's length, so record 1 is the whole file.
  host::RecordFile file(name, static_cast<size_t>(length), host::RecordFile::Mode::kRead);
  std::string bytes;
  file.Read(1, bytes);
  return bytes;
}

}  // namespace

// True means that the option was recognised, not that its value was good: a bad value also gives
// true, with a.problem set. False leaves the argument to the caller, which reports it as unknown.
bool ParseConversionOption(int argc, char** argv, int& i, Arguments& a) {
  std::string arg = argv[i], value;
  if (arg == "--keep-lines") {
    a.keepLines = true;
  } else if (arg == "--strict") {
    a.strict = true;
  } else if (arg == "-v" || arg == "--verbose") {
    a.verbose = true;
  } else if (Is(arg, "--warnings")) {
    if (!TakeValue(argc, argv, i, "--warnings", value, a)) return true;
    if (value.empty())
      a.problem = "--warnings needs the name of the file to write them to";
    else
      a.warningsFile = value;
  } else if (Is(arg, "--width")) {
    if (!TakeValue(argc, argv, i, "--width", value, a)) return true;
    int width = 0;
    if (!Number(value, width) || width < 1 || width > kShownColumns)
      a.problem = "--width takes a number from 1 to " + std::to_string(kShownColumns) +
                  " (the reader shows " + std::to_string(kShownColumns) + " columns), not \"" + value + "\"";
    else
      a.width = width;
  } else if (Is(arg, "--keywords")) {
    if (!TakeValue(argc, argv, i, "--keywords", value, a)) return true;
    if (value == "headings")
      a.headingKeywords = HeadingKeywords::kLevels1And2;
    else if (value == "none")
      a.headingKeywords = HeadingKeywords::kNone;
    else
      a.problem = "--keywords takes headings or none, not \"" + value + "\"";
  } else if (Is(arg, "--allow")) {
    if (!TakeValue(argc, argv, i, "--allow", value, a)) return true;
    if (!host::DirectoryExists(value))
      a.problem = "--allow takes a directory, and " + value + " is none";
    else
      a.allowed.push_back(value);
  } else if (Is(arg, "--pictures")) {
    if (!TakeValue(argc, argv, i, "--pictures", value, a)) return true;
    int n = 0;
    if (value == "auto")
      a.pictures = 0;
    else if (Number(value, n) && (n == 16 || n == 256))
      a.pictures = n;
    else
      a.problem = "--pictures takes 16, 256 or auto, not \"" + value + "\"";
  } else {
    return false;
  }
  return true;
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments a;
  // Stays true until "--"; after that even "--dump" is a file name. A lone "-" is a file at any
  // place. The loop ends at the first problem, so that one is reported.
  bool options = true;
  for (int i = 1; i < argc && a.problem.empty(); ++i) {
    std::string arg = argv[i];
    // After "--", and for anything not in the form of an option: a file.
    if (!options || arg.size() <= 1 || arg[0] != '-') {
      a.files.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--dump") {
      a.dump = true;
    } else if (Is(arg, "--break")) {
      std::string value;
      // The missing value has set a.problem, so this continue ends the loop.
      if (!TakeValue(argc, argv, i, "--break", value, a)) continue;
      if (value.size() != 1 || value[0] < '0' || value[0] > '8')
        a.problem = "--break takes the heading level at which the book's modules break, 1 to 8 (0: not known)";
      else
        a.moduleLevel = value[0] - '0';
    } else if (ParseConversionOption(argc, argv, i, a)) {
      continue;
    } else {
      a.problem = "unknown option " + arg;
    }
  }
  return a;
}

ConvertOptions OptionsFor(const Arguments& a) {
  ConvertOptions o;
  o.width = a.width;
  o.keepLines = a.keepLines;
  o.strict = a.strict;
  o.headingKeywords = a.headingKeywords;
  // The warnings file needs every warning as much as -v does, so either one lifts the limit on
  // those kept.
  o.keepAllWarnings = a.verbose || !a.warningsFile.empty();
  o.moduleLevel = a.moduleLevel;
  o.placement.pictureColours = a.pictures;
  o.placement.allowed = a.allowed;
  return o;
}

std::string ReadSources(const Arguments& a, std::vector<std::string>& contents, std::vector<BookSource>& sources,
                        size_t sourceCount) {
  // The entry in contents stays empty for a source that is read on demand. a.files must hold at
  // least sourceCount names.
  contents.assign(sourceCount, {});
  sources.assign(sourceCount, {});
  const std::string here = host::WorkingDirectory();
  const std::vector<std::string> trees = SourceTrees(
      std::vector<std::string>(a.files.begin(), a.files.begin() + static_cast<long>(sourceCount)),
      a.allowed);
  // Each source looked at once: a set of what they are on the disk.
  std::set<std::pair<unsigned long long, unsigned long long>> seen;
  for (size_t i = 0; i < sourceCount; ++i) {
    const std::string& name = a.files[i];
    try {
      if (!host::CanOpenForReading(name)) return "cannot read " + name + ": file not found";
      if (!host::ResolvesInside(name, trees)) return "refused " + name + ": " + OutsideText(name);
      // A file is read again for each pass of the conversion (BookSource),
      // so that the book holds one source at a time; what cannot be read
      // twice, a pipe, is held from the start.
      if (host::FileLength(name) <= 0) contents[i] = ReadWholeFile(name);
      else
        sources[i].read = [name] {
          // Runs during the conversion, when the try around this loop is long left, so the error
          // is turned here into one that names the file. The name is captured by copy for the same
          // reason.
          try {
            return ReadWholeFile(name);
          } catch (const host::RunError& e) {
            throw SourceReadError{"cannot read " + name + ": " + ErrorText(e)};
          }
        };
    } catch (const host::RunError& e) {
      return "cannot read " + name + ": " + ErrorText(e);
    } catch (const std::bad_alloc&) {
      return "not enough memory to read " + name;
    }
    sources[i].name = name;
    sources[i].path = !name.empty() && name[0] == '/' ? name : here + name;
    sources[i].bytes = contents[i];
    sources[i].format = SourceFormatOf(name);
    unsigned long long device = 0, inode = 0;
    // Compares device and inode, not spelling, so "a.md" and "./a.md" or a link to it count as one
    // file. Where no identity can be had, the check is passed over.
    if (host::ResolvedFileIdentity(name, device, inode) && !seen.insert({device, inode}).second) return name + " is named twice";
  }
  return {};
}

std::string ErrorText(const host::RunError& e) {
  switch (e.Number()) {
    case host::err::kFileNotFound: return "file not found";
    case host::err::kPathNotFound: return "path not found";
    case host::err::kPermissionDenied: return "permission denied";
    case host::err::kDiskFull: return "disk full";
    case host::err::kPathFileAccessError: return "path/file access error";
    case host::err::kBadFileName: return "bad file name";
    default: return "error " + std::to_string(e.Number());
  }
}

namespace {

std::string MessageLine(const Diagnostic& d) {
  // A message about the whole run has no place.
  const std::string place = d.line == 0 ? std::string()
                                        : ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
  return (d.file.empty() ? std::string() : d.file) + place + (d.warning ? ": warning: " : ": error: ") + d.message +
         "\n";
}

}  // namespace

std::string DiagnosticsText(const std::vector<Diagnostic>& diagnostics, long long moreWarnings, bool all) {
  std::string text;
  // warningsLeft starts with the warnings that were counted but never kept. With 60 kept and 5
  // more, 50 are shown and the last line says 15 more.
  long long errors = 0, warnings = 0, errorsLeft = 0, warningsLeft = moreWarnings;
  for (const Diagnostic& d : diagnostics) {
    // A reference to the counter of this diagnostic's kind, so one test serves both limits.
    long long& shown = d.warning ? warnings : errors;
    if (shown == kMaxShown && !all) {
      ++(d.warning ? warningsLeft : errorsLeft);
      continue;
    }
    ++shown;
    text += MessageLine(d);
  }
  if (errorsLeft > 0) text += "... and " + std::to_string(errorsLeft) + " more errors\n";
  if (warningsLeft > 0) text += "... and " + std::to_string(warningsLeft) + " more warnings\n";
  return text;
}

// Adds up the counts by kind, which include warnings not kept, and skips kinds without any. Two
// broken links and one wide line begin "3 warnings: 2 links to", with the kinds in the order of
// the enum.
std::string WarningSummary(const ConvertResult& r) {
  long long total = 0;
  for (long long n : r.warningKinds) total += n;
  if (total == 0) return {};
  std::string text = std::to_string(total) + (total == 1 ? " warning: " : " warnings: ");
  bool first = true;
  for (size_t k = 0; k < r.warningKinds.size(); ++k) {
    if (r.warningKinds[k] == 0) continue;
    text += (first ? "" : ", ") + WarningKindText(static_cast<WarningKind>(k), r.warningKinds[k]);
    first = false;
  }
  return text + "\n";
}

std::string ReportDiagnostics(const Arguments& a, const ConvertResult& r) {
  std::string text = DiagnosticsText(r.diagnostics, r.moreWarnings, a.verbose);
  if (!a.warningsFile.empty()) {
    try {
      // The file gets every kept warning, whatever the limit on the screen. If it cannot be
      // written, that becomes one more line of the report and the diagnostics are still returned.
      host::TextOutput out(a.warningsFile, host::TextOutput::Mode::kReplace, 0644);
      for (const Diagnostic& d : r.diagnostics)
        if (d.warning) out.Write(MessageLine(d));
      out.Close();
    } catch (const host::RunError& e) {
      text += "zdkobj: cannot write the warnings to " + a.warningsFile + ": " + ErrorText(e) + "\n";
    }
  }
  // With more warnings than shown, what they are about; and where they all are.
  if (WarningCount(r.diagnostics, r.moreWarnings) > kMaxShown || r.moreWarnings > 0) {
    // Reached from the 51st warning on, or as soon as one was not kept. The hint is left out when
    // the user already asked for all of them in either way.
    text += WarningSummary(r);
    if (a.warningsFile.empty() && !a.verbose) text += "(--warnings FILE writes every one to FILE, -v here)\n";
  }
  return text;
}

long long WarningCount(const std::vector<Diagnostic>& diagnostics, long long moreWarnings) {
  long long n = moreWarnings;
  for (const Diagnostic& d : diagnostics) n += d.warning;
  return n;
}

std::string WarningCountText(const std::vector<Diagnostic>& diagnostics, long long moreWarnings) {
  long long n = WarningCount(diagnostics, moreWarnings);
  if (n == 0) return {};
  // Begins with a comma so that it can be appended to a sentence as it is; without warnings
  // nothing is added.
  return ", " + std::to_string(n) + (n == 1 ? " warning" : " warnings");
}

}  // namespace zdkobj
