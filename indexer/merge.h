// Sort and merge: the buffer is sorted and merged with the index written so
// far.
//
// Records of the same word and group are folded into one whose bitmap is the
// OR of theirs, so the index holds every key once, in ascending order.  A
// merge shows its progress ("Merging n% complete.", one figure per share of
// the buffer's entries taken) and the records the index then has ("Word
// Count n").
//
// Two ways reach the same index and the same messages:
//  - streaming (SortAndMerge): the index is never held in memory; each merge
//    streams it from the index file into the work file, folding the buffer
//    in, and copies the result back onto the index;
//  - held (MergedIndex): while the index is no larger than the buffer, it is
//    kept as one run of records per module group, and written to the index
//    file once, at the end.  Streaming every merge through the disk would
//    write the index some 34 times over for a large book.  When the index
//    outgrows the buffer it is written out and every later merge streams.
//    Only the run of the group being indexed is in memory: a group's run is
//    done when a later group's words come, and goes to a spill file beside
//    the work file (each run from a block of its own), from which the runs
//    are merged at the end.  So the memory the index takes follows a group
//    of modules, not the book.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "indexer/command_line.h"
#include "indexer/screen.h"
#include "indexer/word_buffer.h"

namespace indexer {

// Sorts entries 1 ... Count() of the buffer, merges them into the index file
// through the work file and copies the result onto the index.  The buffer's
// count is left as it was.
void SortAndMerge(WordBuffer& buffer, const IndexerNames& names, Screen& screen);

// The index merged so far.
class MergedIndex {
 public:
  // The index is held in memory while it has at most heldRecords records.
  explicit MergedIndex(long long heldRecords);
  // Removes the spill file.
  ~MergedIndex();
  MergedIndex(const MergedIndex&) = delete;
  MergedIndex& operator=(const MergedIndex&) = delete;

  // Sorts entries 1 ... Count() of the buffer and merges them into the index,
  // showing what SortAndMerge shows.  The buffer's count is left as it was.
  void Merge(WordBuffer& buffer, const IndexerNames& names, Screen& screen);

  // Writes the index held in memory to the index file, once a merge has
  // run; an index already streaming is on disk and stays as it is.  Called
  // at the end of the run, and after a failure, so that the index file holds
  // every merge done.
  void WriteHeld(const IndexerNames& names);

  // Whether the index is still in memory, rather than in the index file.
  bool Held() const { return held_; }

 private:
  // The records of one group, ascending by word: in records, or in the
  // spill file from block spillBlock on.
  struct Run {
    int group;
    std::vector<RawRecord> records;
    long long spillBlock = 0;  // 0: in memory
    long long spillCount = 0;
  };
  class SpillFile;

  void MergeHeld(const std::vector<WordBuffer::FoldedWord>& words);
  void MergeIntoRun(int group, std::vector<RawRecord> load);
  // The runs of groups below group, which no word of the run will join
  // again, to the spill file.
  void SpillBelow(int group, const IndexerNames& names);
  // A spilled run back in memory (a lower group after all).
  void Unspill(Run& run);
  void DropRuns();

  long long heldLimit_;
  bool held_ = true;
  bool merged_ = false;     // a merge has run, so there is an index file
  long long records_ = 0;   // in all runs, while held
  std::vector<Run> runs_;   // ascending group
  std::unique_ptr<SpillFile> spill_;
};

// Copies the work file onto the index, deletes the work file and writes
// "Word Count"; only warns, and leaves both files alone, when the work file is
// missing or is the index itself.
void CopyWorkOntoIndex(const IndexerNames& names, Screen& screen);

// Deletes exactly this file, when it exists; every error is ignored.  Names
// are never taken as patterns: "/I-*.ZDX" must not delete the modules.
void DeleteNamedFile(const std::string& name);

}  // namespace indexer
