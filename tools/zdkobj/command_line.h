// The command line of zdkobj, and what zdkobj and zdkbook share of it: the
// conversion options, reading the sources, and the messages.
#pragma once

#include <string>
#include <vector>

#include "host/run_error.h"
#include "tools/zdkobj/converter.h"

namespace zdkobj {

struct Arguments {
  bool help = false;
  bool dump = false;
  bool keepLines = false;
  bool strict = false;
  HeadingKeywords headingKeywords = HeadingKeywords::kNone;
  int pictures = 0;  // 16, 256 or 0: chosen by each picture
  int width = kDefaultWidth;
  // --allow DIR: the book may take files from DIR too (see SourceTrees).
  std::vector<std::string> allowed;
  // -v: every warning on standard error; --warnings FILE: every warning
  // written to FILE (only the first 50 otherwise, and a summary by kind).
  bool verbose = false;
  std::string warningsFile;
  int moduleLevel = 0;  // --break N: where the book's modules will break
  std::vector<std::string> files;
  std::string problem;
};

// The options above; an argument that is not one of them is a file ("-" too:
// standard output where the output is a stream), one that begins with "-"
// an unknown option; after "--" every argument is a file.  The other
// program's own options are taken out first by the caller.
Arguments ParseArguments(int argc, char** argv);
// Parses one option at argv[i] (moving i past its value); false when it is
// not one of the conversion options.
bool ParseConversionOption(int argc, char** argv, int& i, Arguments& a);

ConvertOptions OptionsFor(const Arguments& a);

// Every file but the last (the object file) of a.files as sources; "" or
// why not.  A regular file is read when the conversion needs it (see
// BookSource); one that is not, a pipe, is read whole into contents, with
// the source pointing into it.  A source that
// resolves (a symbolic link, say) outside SourceTrees is refused.
std::string ReadSources(const Arguments& a, std::vector<std::string>& contents, std::vector<BookSource>& sources,
                        size_t sourceCount);
inline std::string ReadSources(const Arguments& a, std::vector<std::string>& contents,
                               std::vector<BookSource>& sources) {
  return ReadSources(a, contents, sources, a.files.size() - 1);
}

// "file not found", "permission denied", ... for a failed file operation.
std::string ErrorText(const host::RunError& e);
// FILE:LINE:COLUMN: error: ... lines (at most 50 errors and 50 warnings);
// moreWarnings were counted and not kept.
std::string DiagnosticsText(const std::vector<Diagnostic>& diagnostics, long long moreWarnings = 0,
                            bool all = false);
// What a conversion says on standard error: DiagnosticsText (every message
// with -v), then a summary of the warnings by kind when not all were
// shown; with --warnings FILE every message goes to FILE too (UTF-8, LF).
// A file that cannot be written is said in the text.
std::string ReportDiagnostics(const Arguments& a, const ConvertResult& result);
// "212 warnings: 200 characters without ..., 12 links ..." and a line end, or "".
std::string WarningSummary(const ConvertResult& result);

// ", 3 warnings" or "".
std::string WarningCountText(const std::vector<Diagnostic>& diagnostics, long long moreWarnings = 0);
long long WarningCount(const std::vector<Diagnostic>& diagnostics, long long moreWarnings = 0);

}  // namespace zdkobj
