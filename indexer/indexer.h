// zdkindex: reads a book's module file list, cuts every module it names into
// words and writes the book's word index (".IDX"), adding its name to the
// book's PACKING.LST.
//
// Words gather in a buffer of B entries; whenever the buffer is full or the
// module group changes, the buffer is sorted and merged with the index
// written so far (merge.h).  B only decides how often that happens: the index
// is the same for every B.
#pragma once

#include <string>

#include "indexer/screen.h"

namespace indexer {

struct IndexerSettings {
  std::string commandTail;     // the arguments, joined by blanks
  std::string literalTail;     // those after "--", the same way
  std::string temp;            // the TEMP variable, as found
  long long availableMemory = 0;
  // Tests only: the buffer size B to use instead of the one memory gives, so
  // that small books fill the buffer.  0: from memory.
  long forcedBufferSize = 0;
  // Ctrl+C (SIGINT, SIGTERM, SIGHUP) stops the run as a failure does, so
  // that the previous index stays and nothing of the run is left (zdkindex
  // itself; not for tests).
  bool catchInterrupts = false;
};

// B = available memory / 30 / 8, at most 4,194,304 and at least 256.
long BufferSize(long long availableMemory);

// The whole run; the result is the exit status: 0 after a complete run, 1
// when it could not start, 2 after an unexpected error, 128 + the signal
// after an interrupt.
int RunIndexer(const IndexerSettings& settings, host::Console& console);

}  // namespace indexer
