/*
 * Table-driven checks of the three command line stages. Splitting and slot parsing are tested on
 * their own, while the DeriveNames test feeds its tails through ParseCommandTail first, so a
 * parsing fault can fail that test too. No files are touched: the names and TEMP values are plain
 * strings, and the directories in them need not exist.
 */
#include "indexer/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace indexer {
namespace {

struct TailCase {
  const char* tail;
  const char* moduleList;
  const char* indexName;
  const char* workName;
};

TEST(ParseCommandTail, FillsTheThreeSlots) {
  // In "/W-A /I-B /W-C" slot 3 first collects "A ", slot 2 then "B ", and the second /W- returns
  // to slot 3, which ends as "A C". The blank between the two texts is the one typed before /I-;
  // trimming removes the one after B.
  const TailCase cases[] = {
      // Names keep their letter case; options are found in either.
      {"book", "book", "", ""},
      {"   book.mfl /i-out.idx /w-work", "book.mfl", "out.idx", "work"},
      {"book /W-work /I-out", "book", "out", "work"},
      // Text after an option belongs to it, blanks included.
      {"/i-x.idx book.mfl", "", "x.idx book.mfl", ""},
      {"/W-A /I-B /W-C", "", "B", "A C"},
      {"book /w-", "book", "", ""},
      // "/" separates directories: an option starts only an argument.
      {"/tmp/w-1/i-2/book", "/tmp/w-1/i-2/book", "", ""},
      {"book/w-x", "book/w-x", "", ""},
      {"", "", "", ""},
  };
  for (const TailCase& c : cases) {
    SCOPED_TRACE(c.tail);
    CommandSlots slots = ParseCommandTail(c.tail);
    EXPECT_EQ(slots.moduleList, c.moduleList);
    EXPECT_EQ(slots.indexName, c.indexName);
    EXPECT_EQ(slots.workName, c.workName);
  }
  // After "--" nothing is an option.
  CommandSlots slots = ParseCommandTail("/i-x", "/w-y");
  // Slot 2 is still current when the tail ends, so the literal text joins "x" after a blank and
  // its "/w-" switches nothing.
  EXPECT_EQ(slots.indexName, "x /w-y");
  EXPECT_EQ(slots.workName, "");
}

TEST(SplitArguments, OptionWordsBeforeDoubleDashAreUnknown) {
  struct Case {
    std::vector<const char*> words;
    const char *tail, *literal, *unknown;
  };
  // Slash options stay in the tail for ParseCommandTail and are not reported as unknown, nor is a
  // lone "-". The first "--" is dropped; a second one is ordinary literal text.
  const Case cases[] = {
      {{"book", "/i-x"}, "book /i-x", "", ""},
      {{"-x", "book"}, "-x book", "", "-x"},
      {{"--index", "book"}, "--index book", "", "--index"},
      {{"--", "-book", "/i-x"}, "", "-book /i-x", ""},
      {{"book", "--", "--"}, "book", "--", ""},
      {{"-"}, "-", "", ""},
  };
  for (const Case& c : cases) {
    // The program's name fills argv[0], which SplitArguments skips. The casts only satisfy the
    // char** parameter: the words are copied, not written to.
    std::vector<char*> argv{const_cast<char*>("zdkindex")};
    for (const char* w : c.words) argv.push_back(const_cast<char*>(w));
    CommandWords words = SplitArguments(static_cast<int>(argv.size()), argv.data());
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(words.tail, c.tail);
    EXPECT_EQ(words.literalTail, c.literal);
    EXPECT_EQ(words.unknownOption, c.unknown);
  }
}

struct NamesCase {
  const char* tail;
  const char* temp;
  const char* moduleList;
  const char* indexName;
  const char* workName;
};

TEST(DeriveNames, AddsExtensionsAndCutsOnlyTheFileName) {
  // The module list gains .MFL when its file name has no dot, whereas a given index name is left
  // alone: /I-X stays "X". An empty list slot still gets the extension and becomes ".MFL".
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
      // Names are used as typed; the default index's own name is in
      // capitals, as the book's files are.
      {"Books/guide", "", "Books/guide.MFL", "Books/GUIDE.IDX", "{ZDK}WRK"},
      {"b/zdt.mfl /i-b/my.idx", "", "b/zdt.mfl", "b/my.idx", "{ZDK}WRK"},
  };
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " TEMP=" + c.temp);
    IndexerNames names = DeriveNames(ParseCommandTail(c.tail), c.temp);
    EXPECT_EQ(names.moduleList, c.moduleList);
    EXPECT_EQ(names.indexName, c.indexName);
    EXPECT_EQ(names.workName, c.workName);
    // The work file follows from the expected work name, so the table needs no column for it:
    // "C:\TMP\WORK" must give "C:\TMP\WORK.$W$".
    EXPECT_EQ(names.workFile, std::string(c.workName) + ".$W$");
  }
}

}  // namespace
}  // namespace indexer
