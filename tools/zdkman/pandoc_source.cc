/*
 * Runs pandoc on one source and brings back its Markdown, its warnings and its headings.
 * ConvertThroughPandoc writes the Lua filter to a work file, has ConvertWithPandoc run it, and
 * reads the results from further work files, which it then removes. The headings travel as text:
 * the filter writes a line for each, and HeadingLines takes the lines apart again, so the two must
 * agree on the format. Failures, host::RunError included, come back as a message.
 */
#include "tools/zdkman/pandoc_source.h"

#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkman/helper_programs.h"

namespace zdkman {

namespace {

// Lines of pandoc's log quoted in a warning or an error; blank ones do not count.
constexpr size_t kMessageLines = 4;

// pandoc calls Span before Pandoc, so by the time walk runs only the empty Spans with an id are
// left for inlines to collect. pending is shared by the nested calls of walk, which lets the id of
// an outer Div reach a heading deep inside it. Tabs and line breaks in a heading's text become
// blanks, because they separate the fields and lines of the list.
constexpr const char* kHeadingsFilter = R"lua(-- Before pandoc writes Markdown: a Div gives way to its content, an empty
-- Span with an id (an anchor) goes; their ids, and each heading's own, are
-- written to the file the metadata zdk-headings names, a line for each
-- heading: its text, then its ids, tab-separated.  An id stands for the
-- next heading.  With the metadata zdk-inner-pictures, pictures are inside
-- the file (an EPUB's), where no one can show them: their text stays.
local lines, pending, inner = {}, {}, false
local function note(id) if id and id ~= '' then pending[#pending + 1] = id end end
function Span(s)
  if #s.content == 0 and s.identifier ~= '' then return nil end
  return s.content
end
local function inlines(list)
  local out = {}
  for _, i in ipairs(list) do
    if i.t == 'Span' and #i.content == 0 then
      note(i.identifier)
    elseif i.t == 'Image' and inner then
      for _, c in ipairs(i.caption) do out[#out + 1] = c end
    else
      out[#out + 1] = i
    end
  end
  return out
end
local walk
walk = function(blocks)
  local out = {}
  for _, b in ipairs(blocks) do
    if b.t == 'Div' then
      note(b.identifier)
      for _, c in ipairs(walk(b.content)) do out[#out + 1] = c end
    elseif b.t == 'Header' then
      local ids = {}
      if b.identifier ~= '' then ids[1] = b.identifier end
      for _, p in ipairs(pending) do ids[#ids + 1] = p end
      pending = {}
      local text = pandoc.utils.stringify(b.content):gsub('[\t\r\n]', ' ')
      lines[#lines + 1] = text .. '\t' .. table.concat(ids, '\t')
      out[#out + 1] = b
    elseif b.t == 'Para' or b.t == 'Plain' then
      b.content = inlines(b.content)
      if #b.content > 0 then out[#out + 1] = b end
    else
      out[#out + 1] = b
    end
  end
  return out
end
function Pandoc(doc)
  inner = doc.meta['zdk-inner-pictures'] ~= nil
  doc.blocks = walk(doc.blocks)
  local path = pandoc.utils.stringify(doc.meta['zdk-headings'] or '')
  local f = path ~= '' and io.open(path, 'w')
  if f then
    for _, l in ipairs(lines) do f:write(l, '\n') end
    f:close()
  end
  return doc
end
)lua";

// The filter's lines: each heading's text and ids.
std::vector<PandocHeading> HeadingLines(const std::string& text) {
  std::vector<PandocHeading> headings;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    size_t tab = line.find('\t');
    // The filter puts a tab after the text even when there are no ids, so a heading without ids
    // still passes here and is kept with an empty list.
    if (tab == std::string_view::npos) continue;
    PandocHeading h;
    h.text = line.substr(0, tab);
    // Each round takes the id between two tabs: "B", tab, "b", tab, "top" gives the text "B" and
    // the ids "b" and "top".
    while (tab != std::string_view::npos) {
      size_t next = line.find('\t', tab + 1);
      std::string_view id = line.substr(tab + 1, next == std::string_view::npos ? std::string_view::npos : next - tab - 1);
      if (!id.empty()) h.ids.emplace_back(id);
      tab = next;
    }
    headings.push_back(std::move(h));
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
    // A line of nothing but blanks adds no "; " and does not use up the limit.
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    out += (out.empty() ? "" : "; ") + line;
    ++lines;
  }
  return out;
}

}  // namespace

std::string ConvertThroughPandoc(const std::string& file, const std::string& name, const std::string& format,
                                 const std::string& workDirectory, size_t number, std::string& markdown,
                                 std::string& warnings, std::vector<PandocHeading>& headings) {
  const std::string pandoc = FindPandoc();
  if (pandoc.empty())
    return name + " is read through pandoc, which is not installed (Debian package: pandoc)";
  if (!host::CanOpenForReading(file)) return "cannot read " + name + ": file not found";
  const std::string real = host::RealPath(file);
  // number keeps the work files of different sources apart, so conversions that share
  // workDirectory at the same time need different numbers.
  const std::string output = workDirectory + "pandoc" + std::to_string(number) + ".md";
  const std::string log = workDirectory + "pandoc" + std::to_string(number) + ".log";
  const std::string filter = workDirectory + "pandoc" + std::to_string(number) + ".lua";
  const std::string list = workDirectory + "pandoc" + std::to_string(number) + ".headings";
  std::string said;
  // Stays -1 when writing the filter fails before pandoc has run.
  int status = -1;
  try {
    host::TextOutput lua(filter);
    lua.Write(kHeadingsFilter);
    // Closed before pandoc is started, which opens the filter by its name.
    lua.Close();
    status = ConvertWithPandoc(pandoc, format, real.empty() ? file : real, output, log, filter, list,
                               format == "epub");
    // Read whatever the status is, since the error message below quotes it as well.
    said = host::ReadFileBytes(log);
    if (status == 0) {
      markdown = host::ReadFileBytes(output);
      // Without a list file headings keeps what the caller passed in.
      if (host::CanOpenForReading(list)) headings = HeadingLines(host::ReadFileBytes(list));
    }
  } catch (const host::RunError&) {
    // pandoc succeeded but its results could not be read, which must not pass as success. Another
    // status is kept for the message. markdown may already be filled by then, so a caller has to
    // go by the returned text.
    if (status == 0) status = -1;
  }
  // Reached after success and after a RunError alike, so neither leaves work files behind.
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
