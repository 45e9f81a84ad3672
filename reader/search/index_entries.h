// The keyword index as entries to go to by name ("Go to index entry", the
// key i, as info's i): every entry of the keyword file and of the keyword
// files that continue it, in their order, with prefix completion.
//
// Names are compared without regard to letter case (SearchCapitals).  An
// entry whose name another entry has as well is told apart by the heading
// it leads to: the last heading at or before its target line, else its
// module's title.
#pragma once

#include <string>
#include <vector>

#include "reader/core/reader_state.h"

namespace zdt {

struct IndexEntry {
  std::string name;     // the entry's text, without link marks, trimmed
  Link link;            // where it leads
  std::string heading;  // for a repeated name: the heading it leads to, else empty
  // How it is listed: the name, and for a repeated one its heading in
  // parentheses.
  std::string Label() const { return heading.empty() ? name : name + " (" + heading + ")"; }
};

// The entries of the book's keyword index (none when it has none, or its
// files cannot be read).
std::vector<IndexEntry> ReadIndexEntries(const ReaderState& state);

// The entries whose names begin with prefix (all for an empty one), in
// index order.
std::vector<size_t> EntriesBeginningWith(const std::vector<IndexEntry>& entries, const std::string& prefix);
// The longest beginning the names of these entries share (in the letter
// case of the first), at least as long as prefix when they all begin with
// it.
std::string CommonBeginning(const std::vector<IndexEntry>& entries, const std::vector<size_t>& chosen);
// The entry a name given in full means: the first whose name is it, else
// the first that begins with it; entries.size () when none does.
size_t EntryNamed(const std::vector<IndexEntry>& entries, const std::string& name);

}  // namespace zdt
