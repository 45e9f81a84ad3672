#include "tools/zdkman/pandoc_source.h"

#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkman/helper_programs.h"

namespace zdkman {

namespace {

constexpr size_t kMessageLines = 4;

// The first lines pandoc said, on one line.
std::string FirstLines(const std::string& log) {
  std::string out;
  size_t at = 0, lines = 0;
  while (at < log.size() && lines < kMessageLines) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    at = end + 1;
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    out += (out.empty() ? "" : "; ") + line;
    ++lines;
  }
  return out;
}

}  // namespace

std::string ConvertThroughPandoc(const std::string& file, const std::string& name, const std::string& format,
                                 const std::string& workDirectory, size_t number, std::string& markdown,
                                 std::string& warnings) {
  const std::string pandoc = FindPandoc();
  if (pandoc.empty())
    return name + " is read through pandoc, which is not installed (Debian package: pandoc)";
  if (!host::CanOpenForReading(file)) return "cannot read " + name + ": file not found";
  const std::string real = host::RealPath(file);
  const std::string output = workDirectory + "pandoc" + std::to_string(number) + ".md";
  const std::string log = workDirectory + "pandoc" + std::to_string(number) + ".log";
  int status = ConvertWithPandoc(pandoc, format, real.empty() ? file : real, output, log);
  std::string said;
  try {
    said = host::ReadFileBytes(log);
    if (status == 0) markdown = host::ReadFileBytes(output);
  } catch (const host::RunError&) {
    if (status == 0) status = -1;
  }
  host::RemoveHostFile(output);
  host::RemoveHostFile(log);
  if (status == 0) {
    warnings = FirstLines(said);
    return {};
  }
  std::string why = FirstLines(said);
  return "pandoc cannot read " + name + " as " + format + " (exit status " + std::to_string(status) + ")" +
         (why.empty() ? "" : ": " + why);
}

}  // namespace zdkman
