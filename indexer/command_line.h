// The command line of zdkindex and the file names derived from it.
//
//   zdkindex module-file-list [/I-index] [/W-work]
//
// The command tail, its leading blanks removed, is scanned into three slots:
// slot 1 (the module file list) is current at the start, "/I-" makes slot 2
// (the index) current and "/W-" slot 3 (the work name), in either letter
// case; every other character, blanks included, goes to the current slot,
// so text written after an option belongs to that option and an option given
// twice collects both texts.  Each slot is then trimmed.  Names keep the
// letter case they were given in: they are shown as the user typed them,
// and the file resolver finds a book's files in any case.
//
// The words after "--" are text only: they join the current slot, options
// or not.
//
// "/" also separates directories on this host, so an option is recognised only
// at the start of the tail or after a blank: /TMP/W-1/BOOK is one path, not
// the path /TMP followed by the work name 1/BOOK.
#pragma once

#include <string>

namespace indexer {

struct CommandSlots {
  std::string moduleList;  // slot 1
  std::string indexName;   // slot 2, "/I-"
  std::string workName;    // slot 3, "/W-"
};

CommandSlots ParseCommandTail(const std::string& tail, const std::string& literalTail = {});

// What the program's arguments make of the command line: the tail (the
// words before "--", joined by blanks) and the literal tail (those after
// it), or the first word that is an option zdkindex does not have.
struct CommandWords {
  std::string tail, literalTail;
  std::string unknownOption;
};
CommandWords SplitArguments(int argc, char** argv);

struct IndexerNames {
  std::string moduleList;  // ".MFL" appended when its file name has no "."
  // Default: the list's name cut at its first "." + ".IDX", its file name in
  // capitals as the book's other files are named.
  std::string indexName;
  std::string workName;    // cut at the first "." of its file name
  std::string workFile;    // workName + ".$W$"
};

// temp is the TEMP variable as found (untrimmed, possibly empty); the default
// work name lives in that directory, or in the current one when it is empty.
// Only the last path component of a name is cut at a "." or tested for one,
// so dots in directory names (./book, ~/.cache) stay where they are.
IndexerNames DeriveNames(const CommandSlots& slots, const std::string& temp);

}  // namespace indexer
