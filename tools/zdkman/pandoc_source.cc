#include "tools/zdkman/pandoc_source.h"

#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkman/helper_programs.h"

namespace zdkman {

namespace {

constexpr size_t kMessageLines = 4;

// Writes each heading's identifier and text, a line each, to the file the
// metadata zdk-headings names; the document passes unchanged.
constexpr const char* kHeadingsFilter =
    "local lines = {}\n"
    "function Header(h)\n"
    "  local text = pandoc.utils.stringify(h.content):gsub('[\\t\\r\\n]', ' ')\n"
    "  lines[#lines + 1] = h.identifier .. '\\t' .. text\n"
    "end\n"
    "function Pandoc(doc)\n"
    "  local path = pandoc.utils.stringify(doc.meta['zdk-headings'] or '')\n"
    "  local f = path ~= '' and io.open(path, 'w')\n"
    "  if f then\n"
    "    for _, l in ipairs(lines) do f:write(l, '\\n') end\n"
    "    f:close()\n"
    "  end\n"
    "end\n";

std::vector<std::pair<std::string, std::string>> HeadingLines(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> headings;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t tab = line.find('\t');
    if (tab != std::string::npos) headings.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return headings;
}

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
                                 std::string& warnings, std::vector<std::pair<std::string, std::string>>& headings) {
  const std::string pandoc = FindPandoc();
  if (pandoc.empty())
    return name + " is read through pandoc, which is not installed (Debian package: pandoc)";
  if (!host::CanOpenForReading(file)) return "cannot read " + name + ": file not found";
  const std::string real = host::RealPath(file);
  const std::string output = workDirectory + "pandoc" + std::to_string(number) + ".md";
  const std::string log = workDirectory + "pandoc" + std::to_string(number) + ".log";
  const std::string filter = workDirectory + "pandoc" + std::to_string(number) + ".lua";
  const std::string list = workDirectory + "pandoc" + std::to_string(number) + ".headings";
  std::string said;
  int status = -1;
  try {
    host::TextOutput lua(filter);
    lua.Write(kHeadingsFilter);
    lua.Close();
    status = ConvertWithPandoc(pandoc, format, real.empty() ? file : real, output, log, filter, list);
    said = host::ReadFileBytes(log);
    if (status == 0) {
      markdown = host::ReadFileBytes(output);
      if (host::CanOpenForReading(list)) headings = HeadingLines(host::ReadFileBytes(list));
    }
  } catch (const host::RunError&) {
    if (status == 0) status = -1;
  }
  for (const std::string& f : {output, log, filter, list}) host::RemoveHostFile(f);
  if (status == 0) {
    warnings = FirstLines(said);
    return {};
  }
  std::string why = FirstLines(said);
  return "pandoc cannot read " + name + " as " + format + " (exit status " + std::to_string(status) + ")" +
         (why.empty() ? "" : ": " + why);
}

}  // namespace zdkman
