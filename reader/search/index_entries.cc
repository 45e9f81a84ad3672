/*
 * Builds the list of index entries from the book's keyword file and its continuation files, and
 * looks names up in it. A line with a link gives one entry, and names that occur more than once
 * also get the heading they lead to, read from the target module. The lookups compare names in
 * SearchCapitals form and work with positions in the list, so a position holds only as long as the
 * list is not changed.
 */
#include "reader/search/index_entries.h"

#include <map>

#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/search/find.h"

namespace zdt {

namespace {

// Opens a control line. Such a line is skipped without being counted, so line numbers count text
// lines only; the character alone on a line counts as text.
constexpr char kControl = '\x1b';
constexpr char kHeadingMark = '\x18';

// Appends to entries as it reads, so entries found before a read error stay in the list.
void ReadEntriesOf(const ReaderState& state, const std::string& file, std::vector<IndexEntry>& entries) {
  if (!CanReadFile(state.files, file)) return;
  try {
    host::TextInput in(file, AccessFor(state.files, file));
    std::string line;
    std::vector<Link> links;
    int n = 0;
    while (in.ReadLine(line)) {
      if (line.size() > 1 && line[0] == kControl) continue;
      ++n;
      links.clear();
      const std::string stored = ScanLinks(state.files, line, n, "", links);
      if (links.empty()) continue;
      IndexEntry entry;
      entry.name = host::Trim(StripMarkup(stored));
      // Further links on the same line are not used, while the name is the text of the whole line.
      entry.link = links.front();
      if (!entry.name.empty()) entries.push_back(std::move(entry));
    }
    in.Close();
  } catch (const host::RunError&) {
    // A keyword file that cannot be read adds no entries.
  }
}

// The heading an entry leads to: the last heading line at or before its
// target line in its module, else the module's title.
std::string HeadingOf(const ReaderState& state, const Link& link) {
  const std::string file = QualifyFileName(state.files, link.target);
  std::string title, heading;
  if (!CanReadFile(state.files, file)) return "";
  try {
    host::TextInput in(file, AccessFor(state.files, file));
    std::string line;
    int n = 0;
    while (in.ReadLine(line)) {
      if (line.size() > 1 && line[0] == kControl) {
        if (line[1] == 'T' && title.empty()) title = host::Trim(StripMarkup(line.substr(2)));
        continue;
      }
      if (++n > std::max(link.targetLine, 1)) break;
      if (!line.empty() && line[0] == kHeadingMark) heading = host::Trim(StripMarkup(line.substr(1)));
    }
    in.Close();
  } catch (const host::RunError&) {
    // Unreadable: no heading to tell.
  }
  return heading.empty() ? title : heading;
}

// Both arguments must already be in capitals; an empty prefix fits every name.
bool BeginsWith(const std::string& capitals, const std::string& prefix) {
  return capitals.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<IndexEntry> ReadIndexEntries(const ReaderState& state) {
  std::vector<IndexEntry> entries;
  if (state.files.keywordFile.empty()) return entries;
  ReadEntriesOf(state, state.files.keywordFile, entries);
  for (const std::string& file : KeywordContinuationFiles(state)) ReadEntriesOf(state, file, entries);
  // Names given more than once are told apart by their headings.
  std::map<std::string, int> counts;
  // Counted in capitals, so "Print" and "PRINT" are the same name here.
  for (const IndexEntry& entry : entries) ++counts[SearchCapitals(entry.name)];
  for (IndexEntry& entry : entries)
    if (counts[SearchCapitals(entry.name)] > 1) entry.heading = HeadingOf(state, entry.link);
  return entries;
}

std::vector<size_t> EntriesBeginningWith(const std::vector<IndexEntry>& entries, const std::string& prefix) {
  const std::string wanted = SearchCapitals(prefix);
  std::vector<size_t> chosen;
  for (size_t k = 0; k < entries.size(); ++k)
    if (BeginsWith(SearchCapitals(entries[k].name), wanted)) chosen.push_back(k);
  return chosen;
}

// The result keeps the first name's own letter case: "Printer" and "PRINTING" give "Print". The
// length found in capitals fits the name itself because SearchCapitals keeps every byte's place.
std::string CommonBeginning(const std::vector<IndexEntry>& entries, const std::vector<size_t>& chosen) {
  if (chosen.empty()) return "";
  const std::string& first = entries[chosen.front()].name;
  size_t length = first.size();
  const std::string firstCapitals = SearchCapitals(first);
  for (size_t k : chosen) {
    const std::string other = SearchCapitals(entries[k].name);
    size_t i = 0;
    while (i < length && i < other.size() && other[i] == firstCapitals[i]) ++i;
    length = i;
  }
  return first.substr(0, length);
}

// Returns entries.size() when no entry fits or the name is blank, so callers must check before
// indexing. An exact name goes before a mere beginning: with "Printer" and "Print" in the list,
// "print" gives the second.
size_t EntryNamed(const std::vector<IndexEntry>& entries, const std::string& name) {
  const std::string wanted = SearchCapitals(host::Trim(name));
  if (wanted.empty()) return entries.size();
  for (size_t k = 0; k < entries.size(); ++k)
    if (SearchCapitals(entries[k].name) == wanted) return k;
  for (size_t k = 0; k < entries.size(); ++k)
    if (BeginsWith(SearchCapitals(entries[k].name), wanted)) return k;
  return entries.size();
}

}  // namespace zdt
