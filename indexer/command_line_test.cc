/*
 * Checks the command line in two tables: tails against the three slots, then tails with a TEMP
 * value against the derived names. The second table passes through ParseCommandTail as well, so
 * its rows depend on both functions.
 */
#include "indexer/command_line.h"

#include <gtest/gtest.h>

namespace indexer {
namespace {

struct TailCase {
  const char* tail;
  const char* moduleList;
  const char* indexName;
  const char* workName;
};

// Expected texts are in capitals because the whole tail is converted, paths included. In the row
// with /W- twice, slot 3 collects "A " and then "C", which gives "A C", while the blank after B is
// trimmed away.
TEST(ParseCommandTail, FillsTheThreeSlots) {
  const TailCase cases[] = {
      {"book", "BOOK", "", ""},
      {"   book.mfl /i-out.idx /w-work", "BOOK.MFL", "OUT.IDX", "WORK"},
      {"book /w-work /i-out", "BOOK", "OUT", "WORK"},
      // Text after an option belongs to it, blanks included.
      {"/i-x.idx book.mfl", "", "X.IDX BOOK.MFL", ""},
      {"/W-A /I-B /W-C", "", "B", "A C"},
      {"book /w-", "BOOK", "", ""},
      // "/" separates directories: an option starts only an argument.
      {"/tmp/w-1/i-2/book", "/TMP/W-1/I-2/BOOK", "", ""},
      {"book/w-x", "BOOK/W-X", "", ""},
      {"", "", "", ""},
  };
  for (const TailCase& c : cases) {
    // Names the failing row, since the rows share one set of checks.
    SCOPED_TRACE(c.tail);
    CommandSlots slots = ParseCommandTail(c.tail);
    EXPECT_EQ(slots.moduleList, c.moduleList);
    EXPECT_EQ(slots.indexName, c.indexName);
    EXPECT_EQ(slots.workName, c.workName);
  }
}

struct NamesCase {
  const char* tail;
  const char* temp;
  const char* moduleList;
  const char* indexName;
  const char* workName;
};

// TEMP keeps its case, unlike names from the tail. BOOK.LST.OLD already has a dot, so the list
// name stays whole while the index is cut at the first dot to BOOK.IDX. In the last row everything
// belongs to the index, so the empty list name becomes just .MFL.
TEST(DeriveNames, AddsExtensionsAndCutsOnlyTheFileName) {
  const NamesCase cases[] = {
      {"BOOK", "", "BOOK.MFL", "BOOK.IDX", "{ZDK}WRK"},
      {"BOOK", "/tmp", "BOOK.MFL", "BOOK.IDX", "/tmp/{ZDK}WRK"},
      {"BOOK", "/tmp/", "BOOK.MFL", "BOOK.IDX", "/tmp/{ZDK}WRK"},
      {"BOOK", "C:\\TEMP\\", "BOOK.MFL", "BOOK.IDX", "C:\\TEMP\\{ZDK}WRK"},
      // TEMP is taken as found, untrimmed.
      {"BOOK", " /tmp", "BOOK.MFL", "BOOK.IDX", " /tmp/{ZDK}WRK"},
      // A dot in a directory is not an extension.
      {"BOOK", "/home/me/my.tmp", "BOOK.MFL", "BOOK.IDX", "/home/me/my.tmp/{ZDK}WRK"},
      {"./OUT/ZDT", "", "./OUT/ZDT.MFL", "./OUT/ZDT.IDX", "{ZDK}WRK"},
      {"../B.V2/ZDT.MFL", "", "../B.V2/ZDT.MFL", "../B.V2/ZDT.IDX", "{ZDK}WRK"},
      {"BOOK.LST.OLD", "", "BOOK.LST.OLD", "BOOK.IDX", "{ZDK}WRK"},
      {"BOOK /W-C:\\TMP\\WORK.DAT", "", "BOOK.MFL", "BOOK.IDX", "C:\\TMP\\WORK"},
      {"BOOK /W-./W.D/WORK.DAT /I-X", "", "BOOK.MFL", "X", "./W.D/WORK"},
      {"/I-X.IDX BOOK.MFL", "", ".MFL", "X.IDX BOOK.MFL", "{ZDK}WRK"},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " TEMP=" + c.temp);
    IndexerNames names = DeriveNames(ParseCommandTail(c.tail), c.temp);
    EXPECT_EQ(names.moduleList, c.moduleList);
    EXPECT_EQ(names.indexName, c.indexName);
    EXPECT_EQ(names.workName, c.workName);
    // The work file is derived from the cut work name, so the table needs no column for it.
    EXPECT_EQ(names.workFile, std::string(c.workName) + ".$W$");
  }
}

}  // namespace
}  // namespace indexer
