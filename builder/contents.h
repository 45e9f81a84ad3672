// The table of contents and the keyword index: book text files whose lines
// are links, so the reader shows them like modules.
#pragma once

#include <string>

#include "builder/builder_state.h"

namespace builder {

// Blanks trimmed from both ends, then every 0x11, 0x10, 0xF3 and 0xF2 byte
// deleted.
std::string CleanText(const std::string& text);

// "Generating table of contents": one entry per heading of levels 1-8, 513
// to a file, continued in "{ZDT}n.TOC".
void WriteTableOfContents(BuilderState& state);
// "Preparing keyword index": the keyword list in ascending order of its
// texts in capitals, by the Shell sort whose order of equal keywords the
// index shows.
void SortKeywords(BuilderState& state);
// "Generating keyword index": 1023 entries to a file, continued in
// UniqueId + n + ".KYW"; each file is named in the module file list and the
// packing list.
void WriteKeywordIndex(BuilderState& state);

}  // namespace builder
