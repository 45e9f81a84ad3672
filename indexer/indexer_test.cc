/*
 * Runs the indexer on small books in a temporary directory and compares index bytes, screen text,
 * exit status and leftover files with exact expectations. The fixture writes a module file list
 * and module texts, calls RunIndexer with a recording console and keeps the transcript for the
 * test to check. The last tests need no book: they check the bounds of BufferSize and a start with
 * little memory.
 */
#include "indexer/indexer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "host/basic_text.h"
#include "host/recording_console.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/interrupted_run.h"
#include "tests/support/temp_directory.h"

namespace indexer {
namespace {

namespace fs = std::filesystem;
using host::RecordingConsole;

// A word-index record as the file holds it; bits are bytes 1 ... 8.
std::string Record(const std::string& word, int group, std::array<uint8_t, 8> bits) {
  // A record takes 30 bytes: 20 for the word, 2 for the group (low byte first), 8 for the bitmap.
  // Module n has group (n - 1) / 64 and slot (n - 1) % 64 + 1, so module 70 is slot 6 of group 1,
  // bit 0x20 of byte 8.
  std::string r = host::PadRight(word, 20);
  r += static_cast<char>(group & 0xFF);
  r += static_cast<char>((group >> 8) & 0xFF);
  for (uint8_t b : bits) r += static_cast<char>(b);
  return r;
}

// The bitmap with only byte 8 (slots 1 ... 8) set.
std::array<uint8_t, 8> Low(uint8_t byte8) { return {0, 0, 0, 0, 0, 0, 0, byte8}; }

class IndexerRun : public ::testing::Test {
 protected:
  // The working directory stays where it is: a module is looked for there
  // before the book directory is tried.  Names are shown as given.
  IndexerRun() : dir_(test_support::TempDirectory::kStay) {}

  std::string Dir() const { return dir_.Dir(); }
  std::string Shown() const { return Dir(); }  // as the messages show it

  void WriteFile(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }
  std::string ReadFile(const std::string& name) { return dir_.Read(name); }
  bool Exists(const std::string& name) { return dir_.Exists(name); }

  // A module file list as the builder writes it: names padded to 72.
  void WriteModuleList(const std::vector<std::string>& names) {
    // Names of up to 72 characters give lines of 74 bytes; the run must drop the trailing blanks
    // before it can open a module.
    std::string list;
    for (const std::string& n : names) list += host::PadRight(n, 72) + "\r\n";
    WriteFile("BOOK.MFL", list);
  }
  // Module n of a list of count lines is "M<n>.ZDX" when text is given for it.
  void WriteBook(int count, const std::map<int, std::string>& modules) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) names.push_back("M" + std::to_string(n) + ".ZDX");
    WriteModuleList(names);
    for (const auto& [n, text] : modules) WriteFile("M" + std::to_string(n) + ".ZDX", text);
  }

  // Leaves the transcript in output_, replacing that of an earlier run, so a test that runs twice
  // must check the first output before the second call.
  int Run(const std::string& tail, long bufferSize = 0, bool terminal = false, bool catchInterrupts = false) {
    IndexerSettings settings;
    settings.catchInterrupts = catchInterrupts;
    settings.commandTail = tail;
    settings.temp = Dir();
    settings.availableMemory = 2400000;  // B = 10000
    settings.forcedBufferSize = bufferSize;
    RecordingConsole console(terminal);
    int status = RunIndexer(settings, console);
    output_ = console.transcript;
    return status;
  }
  // The list is BOOK.MFL on disk but is asked for as "book", which relies on the added extension
  // and on a match that ignores letter case.
  int RunBook(long bufferSize = 0, bool terminal = false, bool catchInterrupts = false) {
    return Run(Dir() + "book", bufferSize, terminal, catchInterrupts);
  }

  // Fits only runs without a forced B, where 2400000 / 30 / 8 gives the 10000 shown.
  std::string Header() const {
    return "<CLS>\nZDK Index builder 1.01\nAvailable memory:  2400000 , buffer size= 10000\n\n"
           "Indexing: " + Shown() + "book.MFL\nTo: " + Shown() + "BOOK.IDX\nWork file: " + Dir() + "{ZDK}WRK\n";
  }
  std::string IndexingLine(const std::string& file) const {
    return "Indexing " + Shown() + file + std::string(20, ' ') + "\n";
  }
  // Not on a terminal: no key is awaited.
  static constexpr const char* kComplete = "ZDKINDEX: Complete, no errors detected\n";

  test_support::TempDirectory dir_;
  std::string output_;
};

// COMMON lies in groups 0 and 1 and so needs two records. Word Count counts records, not distinct
// words: 4 at the end for three different words.
TEST_F(IndexerRun, ModulesThreeAndSeventyGiveOneRecordPerGroup) {
  // Lines 1, 2 and 4 ... 69 name missing files; they keep their numbers.
  WriteBook(70, {{3, "Common three\r\n"}, {70, "common seventy\r\n"}});
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("COMMON", 0, Low(0x04)) + Record("COMMON", 1, Low(0x20)) +
                                      Record("SEVENTY", 1, Low(0x20)) + Record("THREE", 0, Low(0x04)));
  // The group change at module 70 merges module 3's words first.
  EXPECT_EQ(output_, Header() + IndexingLine("M3.ZDX") + IndexingLine("M70.ZDX") +
                         "Merging  100 % complete.  Word Count  2\n"
                         "Merging  100 % complete.  Word Count  4\n" +
                         kComplete);
  EXPECT_FALSE(Exists("{ZDK}WRK.$W$"));
}

// Both sides of the group boundary: module 64 is the top bit of bitmap byte 1, module 65 starts
// group 1 at the low bit of byte 8.
TEST_F(IndexerRun, ModuleSixtyFourIsTheLastSlotOfGroupZero) {
  WriteBook(65, {{64, "edge\r\n"}, {65, "edge\r\n"}});
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("EDGE", 0, {0x80, 0, 0, 0, 0, 0, 0, 0}) + Record("EDGE", 1, Low(0x01)));
}

// Numbers and a single letter give no entries, so nothing is buffered when module 65 opens group
// 1. That merge still reports its count, 0, but no percentage.
TEST_F(IndexerRun, GroupChangeWithAnEmptyBufferStillMerges) {
  WriteBook(65, {{1, "1995 a 3.14\r\n"}, {65, "words\r\n"}});
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("WORDS", 1, Low(0x01)));
  EXPECT_EQ(output_, Header() + IndexingLine("M1.ZDX") + IndexingLine("M65.ZDX") + "Word Count  0\n" +
                         "Merging  100 % complete.  Word Count  1\n" + kComplete);
}

// A word of exactly 20 characters stays whole. The 22-letter word of module 1 loses its last two
// and then equals the cut word of module 2, so they share one record: 0x01 | 0x02 = 0x03.
TEST_F(IndexerRun, LongWordsAreCutToTwentyCharacters) {
  WriteBook(2, {{1, "abcdefghijklmnopqrst uvwxyzabcdefghijklmnop\r\n"}, {2, "UVWXYZABCDEFGHIJKLMNxx\r\n"}});
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"),
            Record("ABCDEFGHIJKLMNOPQRST", 0, Low(0x01)) + Record("UVWXYZABCDEFGHIJKLMN", 0, Low(0x03)));
}

// The first load holds ALPHA and BETA of module 1 and ALPHA of module 2: 2 records. The second
// brings GAMMA and module 3's ALPHA, whose 0x04 must join the 0x03 already written instead of
// making another record.
TEST_F(IndexerRun, WordOfSeveralLoadsEndsInOneRecord) {
  // B = 3: modules 1 and 2 fill the first load, the rest goes in a second.
  WriteBook(3, {{1, "alpha beta\r\n"}, {2, "alpha gamma\r\n"}, {3, "alpha\r\n"}});
  ASSERT_EQ(RunBook(3), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"),
            Record("ALPHA", 0, Low(0x07)) + Record("BETA", 0, Low(0x01)) + Record("GAMMA", 0, Low(0x02)));
  EXPECT_NE(output_.find(IndexingLine("M2.ZDX") + "Merging  100 % complete.  Word Count  2\n" +
                         IndexingLine("M3.ZDX") + "Merging  100 % complete.  Word Count  3\n"),
            std::string::npos)
      << output_;
}

// The reference run has B = 10000, which this book never fills, so only group changes and the end
// cause merges. Modules 1, 4 ... 139 reach into group 2, so three groups take part.
TEST_F(IndexerRun, IndexDoesNotDependOnTheBufferSize) {
  std::map<int, std::string> modules;
  const char* words[] = {"zeta", "alpha", "Beta", "gamma", "delta-", "epsilon x", "alpha", "omega"};
  for (int n = 1; n <= 140; n += 3) {
    std::string text;
    // For n = 1 the places are 7, 2, 5, 0, 3, giving "omega Beta", "epsilon x zeta" and "gamma".
    // The last line has no line end.
    for (int k = 0; k < 5; ++k) text += std::string(words[(n * 7 + k * 3) % 8]) + (k % 2 ? "\r\n" : " ");
    modules[n] = text;
  }
  WriteBook(140, modules);
  ASSERT_EQ(RunBook(), 0);
  std::string expected = ReadFile("BOOK.IDX");
  // More than 10 records are required, since equal but nearly empty indexes would prove little.
  ASSERT_GT(expected.size(), 30u * 10);
  for (long size : {1, 2, 5, 17}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(RunBook(size), 0);
    EXPECT_EQ(ReadFile("BOOK.IDX"), expected);
  }
}

// An empty list is still a complete run: no merge line, and an index of zero bytes rather than
// none.
TEST_F(IndexerRun, EmptyModuleListGivesAnEmptyIndex) {
  WriteFile("BOOK.MFL", "");
  ASSERT_EQ(RunBook(), 0);
  EXPECT_TRUE(Exists("BOOK.IDX"));
  EXPECT_EQ(ReadFile("BOOK.IDX"), "");
  EXPECT_EQ(output_, Header() + kComplete);
}

// "|M3.ZDX" gives an empty name, so M3.ZDX is not indexed although it exists. Lines without a
// module still use up their number: M4.ZDX gets slot 4, bit 0x08.
TEST_F(IndexerRun, ModuleListLinesAreCutAtABar) {
  WriteModuleList({"GONE.ZDX", "M2.ZDX|a note", "|M3.ZDX", "M4.ZDX"});
  WriteFile("M2.ZDX", "two\r\n");
  WriteFile("M3.ZDX", "three\r\n");
  WriteFile("M4.ZDX", "four\r\n");
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("FOUR", 0, Low(0x08)) + Record("TWO", 0, Low(0x02)));
}

// The index is replaced by an equal one, but the packing list grows: the name is appended even
// when it is already there.
TEST_F(IndexerRun, TwoRunsGiveTheSameIndexAndEachAddsToThePackingList) {
  WriteBook(2, {{1, "first words\r\n"}, {2, "second words\r\n"}});
  WriteFile("PACKING.LST", ">/book/\r\nM1.ZDX\r\nM2.ZDX\r\n");
  ASSERT_EQ(RunBook(2), 0);
  std::string first = ReadFile("BOOK.IDX");
  EXPECT_EQ(ReadFile("PACKING.LST"), ">/book/\r\nM1.ZDX\r\nM2.ZDX\r\nBOOK.IDX\r\n");
  ASSERT_EQ(RunBook(2), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), first);
  EXPECT_EQ(first, Record("FIRST", 0, Low(1)) + Record("SECOND", 0, Low(2)) + Record("WORDS", 0, Low(3)));
  EXPECT_EQ(ReadFile("PACKING.LST"), ">/book/\r\nM1.ZDX\r\nM2.ZDX\r\nBOOK.IDX\r\nBOOK.IDX\r\n");
}

// The carriage return lets the second figure overwrite the first; off a terminal only the final
// figure is printed.
TEST_F(IndexerRun, TerminalRewritesTheMergeFigureInPlace) {
  // The three entries of ALPHA are taken together: 3 of 4 entries, 75 %.
  WriteBook(1, {{1, "beta alpha alpha\r\nalpha\r\n"}});
  ASSERT_EQ(RunBook(0, true), 0);
  EXPECT_EQ(output_, Header() + IndexingLine("M1.ZDX") +
                         "Merging  75 % complete.  \rMerging  100 % complete.  Word Count  2\n" + kComplete +
                         "Press any key to continue\n<KEY>");
}

// The extension given with /W- is dropped: "work.tmp" is shown as "work", and the file carries
// ".$W$" instead.
TEST_F(IndexerRun, OptionsNameTheIndexAndTheWorkFile) {
  WriteBook(1, {{1, "some text\r\n"}});
  ASSERT_EQ(Run(Dir() + "book.mfl /w-" + Dir() + "work.tmp /i-" + Dir() + "out.idx"), 0);
  EXPECT_NE(output_.find("To: " + Shown() + "out.idx\nWork file: " + Shown() + "work\n"), std::string::npos);
  EXPECT_EQ(ReadFile("out.idx"), Record("SOME", 0, Low(1)) + Record("TEXT", 0, Low(1)));
  EXPECT_FALSE(Exists("BOOK.IDX"));
  EXPECT_FALSE(Exists("WORK.$W$"));
}

// Were the star matched against the directory, writing the index could reach M1.ZDX and M2.ZDX, so
// both are read back.
TEST_F(IndexerRun, IndexNameIsNeverAPattern) {
  WriteBook(2, {{1, "one\r\n"}, {2, "two\r\n"}});
  ASSERT_EQ(Run(Dir() + "book /i-" + Dir() + "*.zdx"), 0);
  EXPECT_EQ(ReadFile("M1.ZDX"), "one\r\n");
  EXPECT_EQ(ReadFile("M2.ZDX"), "two\r\n");
  EXPECT_EQ(ReadFile("*.zdx"), Record("ONE", 0, Low(1)) + Record("TWO", 0, Low(2)));
}

// Names must be compared as files, not as text: "x.dat" loses its extension and becomes X.$W$,
// which is the list in the second case. Each refusal must come before anything is overwritten.
TEST_F(IndexerRun, RefusesNamesThatWouldDestroyItsInput) {
  WriteBook(1, {{1, "text\r\n"}});
  const std::string list = ReadFile("BOOK.MFL");
  WriteFile("X.$W$", list);
  struct Case {
    std::string tail, reason;
  } cases[] = {
      {Dir() + "book /i-" + Dir() + "book.mfl", "The index file is the module file list"},
      {Dir() + "x.$w$ /w-" + Dir() + "x.dat", "The work file is the module file list"},
      {Dir() + "book /w-" + Dir() + "x /i-" + Dir() + "x.$w$", "The work file is the index file"},
      // The same file under two spellings, neither of which exists yet.
      {Dir() + "book /w-" + Dir() + "y /i-" + Dir() + "./y.$w$", "The work file is the index file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(Run(c.tail), 1);
    EXPECT_TRUE(output_.ends_with("<BEEP>Error - " + c.reason + ": unable to proceed\n")) << output_;
    EXPECT_EQ(ReadFile("BOOK.MFL"), list);
    EXPECT_EQ(ReadFile("X.$W$"), list);
  }
  // The file made to look at the two spellings goes again; an index that is
  // there already under the other spelling stays as it was.
  EXPECT_FALSE(Exists("Y.$W$"));
  WriteFile("Y.$W$", "previous index");
  EXPECT_EQ(Run(Dir() + "book /w-" + Dir() + "y /i-" + Dir() + "./y.$w$", 0, /*terminal=*/true), 1);
  EXPECT_EQ(ReadFile("Y.$W$"), "previous index");
  // On a terminal: the two lines of the screen.
  EXPECT_TRUE(output_.ends_with("<BEEP>ZDKINDEX: Error - The work file is the index file\n          Unable to proceed\n"))
      << output_;
}

TEST_F(IndexerRun, WorkFileInADirectoryWithACapitalisedTwin) {
  // The copy must take the work file from where the merge wrote it, not from
  // the directory its name gives in capitals.
  fs::create_directories(dir_.Path("tmp"));
  fs::create_directories(dir_.Path("TMP"));
  WriteBook(1, {{1, "some text\r\n"}});
  // Run would set TEMP to the book directory, so the settings are filled here, this time without a
  // slash at the end of TEMP.
  IndexerSettings settings;
  settings.commandTail = Dir() + "book";
  settings.temp = Dir() + "tmp";
  settings.availableMemory = 2400000;
  RecordingConsole console;
  ASSERT_EQ(RunIndexer(settings, console), 0);
  EXPECT_EQ(console.transcript.find("Warning"), std::string::npos) << console.transcript;
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("SOME", 0, Low(1)) + Record("TEXT", 0, Low(1)));
  EXPECT_TRUE(fs::is_empty(dir_.Path("tmp")));
  EXPECT_TRUE(fs::is_empty(dir_.Path("TMP")));
}

// The header comes first even when the list is missing. A directory under the list's name gets a
// message of its own, as the name does exist.
TEST_F(IndexerRun, AMissingModuleListIsRefusedNamingIt) {
  EXPECT_EQ(RunBook(), 1);
  EXPECT_EQ(output_, Header() + "<BEEP>Error - Module file list " + Dir() + "book.MFL not found: unable to proceed\n");
  fs::create_directories(dir_.Path("list.mfl"));
  EXPECT_EQ(Run(Dir() + "list.mfl", 0, /*terminal=*/true), 1);
  EXPECT_TRUE(output_.ends_with("ZDKINDEX: Error - Module file list " + Dir() + "list.mfl is a directory\n"
                                "          Unable to proceed\n"))
      << output_;
}

// Empty lines count as modules, and 32767 of them just pass. The second list has 1 + 32999 = 33000
// lines, and no line for M1.ZDX stands between header and error.
TEST_F(IndexerRun, MoreThan32767ModulesAreRefusedBeforeTheFirstModuleIsRead) {
  WriteFile("BOOK.MFL", std::string(32767, '\n'));
  EXPECT_EQ(RunBook(), 0);
  WriteFile("BOOK.IDX", "previous index");
  WriteFile("M1.ZDX", "words\r\n");
  WriteFile("BOOK.MFL", "M1.ZDX\r\n" + std::string(32999, '\n'));
  EXPECT_EQ(RunBook(), 1);
  EXPECT_EQ(output_, Header() +
                         "<BEEP>Error - a book holds at most 32,767 modules; this one would have 33,000: "
                         "raise the break level or make two books: unable to proceed\n");
  EXPECT_EQ(ReadFile("BOOK.IDX"), "previous index");
}

// Nothing of a run but the index is left: no temporary beside the index, no
// work file in TEMP.
bool OnlyTheseFiles(const std::string& dir, std::vector<std::string> names) {
  // Both lists are sorted because directory order is unspecified. A missing file fails the check
  // just as an extra one does.
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  return found == names;
}

TEST_F(IndexerRun, AFailedRunKeepsThePreviousIndexAndLeavesNothingBehind) {
  WriteFile("BOOK.IDX", "previous index");
  // Two groups indexed, then the index cannot be written whole (a full disk).
  std::string list;
  for (int n = 1; n <= 65; ++n) list += (n == 1 || n == 65 ? "M1.ZDX" : "GONE") + std::string("\r\n");
  WriteFile("BOOK.MFL", list);
  WriteFile("M1.ZDX", "words\r\n");
  {
    // One 30-byte record fits under the limit, the full 60 bytes do not. The inner block lifts the
    // limit before files are written again below.
    test_support::FileSizeLimit limit(40);
    EXPECT_EQ(RunBook(), 2);
  }
  EXPECT_TRUE(output_.find("ZDKINDEX Unexpected error  9061 - 0") != std::string::npos) << output_;
  EXPECT_EQ(ReadFile("BOOK.IDX"), "previous index");
  EXPECT_TRUE(OnlyTheseFiles(Dir(), {"BOOK.IDX", "BOOK.MFL", "M1.ZDX"}));
  // A complete run replaces it.
  WriteBook(1, {{1, "words\r\n"}});
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("WORDS", 0, Low(1)));
  EXPECT_TRUE(OnlyTheseFiles(Dir(), {"BOOK.IDX", "BOOK.MFL", "M1.ZDX"}));
}

// The status must be 128 + SIGINT = 130, and the directory must hold just what the test put there.
TEST_F(IndexerRun, CtrlCKeepsThePreviousIndexAndLeavesNothingBehind) {
  WriteFile("BOOK.IDX", "previous index");
  WriteBook(2, {{1, "first words\r\n"}, {2, "second words\r\n"}});
  // Stopped at its first step.
  EXPECT_EQ(test_support::ExitStatusOfInterruptedRun([&] { return RunBook(1, false, /*catchInterrupts=*/true); }),
            128 + SIGINT);
  EXPECT_EQ(ReadFile("BOOK.IDX"), "previous index");
  EXPECT_TRUE(OnlyTheseFiles(Dir(), {"BOOK.IDX", "BOOK.MFL", "M1.ZDX", "M2.ZDX"}));
}

TEST_F(IndexerRun, WorkFilesAreNeverWrittenThroughAPlantedLink) {
  WriteBook(2, {{1, "first words\r\n"}, {2, "second words\r\n"}});
  WriteFile("victim", "precious");
  // The default work file's fixed DOS name (a link to a file that is not
  // there yet), and a name given with /W-.
  ASSERT_EQ(symlink("planted", dir_.Path("{ZDK}WRK.$W$").c_str()), 0);
  // B = 1 fills the buffer with each word, so the work file is really used. The link must stay and
  // its target must not appear, which means the run took another name.
  ASSERT_EQ(RunBook(1), 0);
  EXPECT_TRUE(fs::is_symlink(dir_.Path("{ZDK}WRK.$W$")));
  EXPECT_FALSE(Exists("planted"));
  ASSERT_EQ(symlink("victim", dir_.Path("MINE.$W$").c_str()), 0);
  ASSERT_EQ(Run(Dir() + "book /w-" + Dir() + "mine", 1), 0);
  // symlink_status looks at the link itself, where a plain exists would follow it. Under a name
  // given with /W- the link is removed, and "victim" keeps its text.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_.Path("MINE.$W$"))));
  EXPECT_EQ(ReadFile("victim"), "precious");
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("FIRST", 0, Low(1)) + Record("SECOND", 0, Low(2)) + Record("WORDS", 0, Low(3)));
  EXPECT_TRUE(OnlyTheseFiles(Dir(), {"BOOK.IDX", "BOOK.MFL", "M1.ZDX", "M2.ZDX", "victim", "{ZDK}WRK.$W$"}));
}

TEST_F(IndexerRun, DevicesAndFifosInTheBookAreSkippedWithoutWaiting) {
  WriteModuleList({"M1.ZDX", "ZERO.ZDX", "PIPE.ZDX", "M4.ZDX"});
  WriteFile("M1.ZDX", "one\r\n");
  WriteFile("M4.ZDX", "four\r\n");
  ASSERT_EQ(symlink("/dev/zero", dir_.Path("ZERO.ZDX").c_str()), 0);
  ASSERT_EQ(mkfifo(dir_.Path("PIPE.ZDX").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir_.Path("PACKING.LST").c_str(), 0600), 0);
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("BOOK.IDX"), Record("FOUR", 0, Low(0x08)) + Record("ONE", 0, Low(0x01)));
}

// Appending through the link would add BOOK.IDX to "profile". The run still ends with 0.
TEST_F(IndexerRun, APackingListThatIsALinkIsLeftAlone) {
  WriteBook(1, {{1, "words\r\n"}});
  WriteFile("profile", "export PATH\n");
  ASSERT_EQ(symlink("profile", dir_.Path("PACKING.LST").c_str()), 0);
  ASSERT_EQ(RunBook(), 0);
  EXPECT_EQ(ReadFile("profile"), "export PATH\n");
}

// An entry is reckoned at 30 * 8 = 240 bytes. One byte short of 256 entries gives 255, raised to
// 256; a remainder of 239 is dropped; 2^40 bytes are held to the upper bound.
TEST(BufferSize, IsAnEighthOfMemoryInEntriesWithinItsBounds) {
  EXPECT_EQ(BufferSize(0), 256);
  EXPECT_EQ(BufferSize(256LL * 30 * 8 - 1), 256);
  EXPECT_EQ(BufferSize(1000LL * 30 * 8 + 239), 1000);
  EXPECT_EQ(BufferSize(4194304LL * 30 * 8), 4194304);
  EXPECT_EQ(BufferSize(1LL << 40), 4194304);
}

// 7679 bytes cannot hold even the smallest buffer, 256 entries of 30 bytes. The refusal comes
// before the title is printed.
TEST(RunIndexer, StopsWhenMemoryIsShort) {
  IndexerSettings settings;
  settings.commandTail = "BOOK";
  settings.availableMemory = 256 * 30 - 1;
  RecordingConsole console;
  EXPECT_EQ(RunIndexer(settings, console), 1);
  EXPECT_EQ(console.transcript, "<CLS>Error - Insufficient memory: unable to proceed\n");
}

// 61440 / 30 / 8 = 256, the smallest buffer, so the run goes on with a warning. Status 1 comes
// from the missing list, not from the memory.
TEST(RunIndexer, WarnsWhenMemoryIsLow) {
  IndexerSettings settings;
  settings.commandTail = "/NO/SUCH/DIR/BOOK";
  settings.availableMemory = 256 * 30 * 8;
  RecordingConsole console;
  EXPECT_EQ(RunIndexer(settings, console), 1);
  EXPECT_NE(console.transcript.find("Available memory:  61440 , buffer size= 256 (Warning: memory low)"),
            std::string::npos)
      << console.transcript;
  EXPECT_EQ(console.messages.find("Warning: memory low\n"), 0u) << console.messages;
}

}  // namespace
}  // namespace indexer
