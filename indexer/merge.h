// Sort and merge: the buffer is sorted and merged with the index written so
// far into the work file, which is then copied onto the index.
//
// The index is never held in memory: each merge streams it once from the
// index file to the work file, folding the buffer in, and the copy brings the
// result back.  Records of the same word and group are folded into one whose
// bitmap is the OR of theirs, so the index holds every key once, in ascending
// order.
#pragma once

#include "indexer/command_line.h"
#include "indexer/screen.h"
#include "indexer/word_buffer.h"

namespace indexer {

// Sorts entries 1 ... Count() of the buffer, merges them into the index and
// copies the result onto it.  The buffer's count is left as it was.
void SortAndMerge(WordBuffer& buffer, const IndexerNames& names, Screen& screen);

// Copies the work file onto the index, deletes the work file and writes
// "Word Count"; only warns, and leaves both files alone, when the work file is
// missing or is the index itself.
void CopyWorkOntoIndex(const IndexerNames& names, Screen& screen);

// Deletes exactly this file, when it exists; every error is ignored.  Names
// are never taken as patterns: "/I-*.ZDX" must not delete the modules.
void DeleteNamedFile(const std::string& name);

}  // namespace indexer
