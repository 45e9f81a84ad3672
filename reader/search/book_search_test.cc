// Book searches over a small book written byte for byte: modules, the module
// file list and a word index, in a temporary directory.
#include "reader/search/book_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bookformat/index_record.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/headless_backend.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/navigation.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::FileExists;
using test_support::Link;
using test_support::ReadFile;

// ESC followed by "T" opens a title line, in the modules as well as at the head of each results
// block, so the tests can also use this byte to find where a block starts.
const std::string kEsc = "\x1b";

// Word -> module numbers, written as the index builder would: one record per
// word and group, in key order.
void WriteIndex(const std::string& file, const std::map<std::string, std::set<int>>& words) {
  std::map<std::string, bookformat::IndexRecord> byKey;
  for (const auto& [word, modules] : words) {
    for (int m : modules) {
      bookformat::IndexRecord r;
      r.word = word;
      // A record's bitmap covers 64 modules and the group tells which 64, so a word found in
      // modules of two groups needs two records. The key is taken only after word and group are
      // set.
      r.group = static_cast<int16_t>(bookformat::ModuleGroup(m));
      const std::string key = bookformat::RecordKey(r);
      // emplace leaves a record alone when its key is already there, so the bits gathered so far
      // survive and the next statement adds one more. RED in modules 2, 3 and 4 ends as one record
      // with three bits set.
      auto [it, fresh] = byKey.emplace(key, r);
      it->second.moduleBits =
          bookformat::OrBitmaps(it->second.moduleBits, bookformat::SlotBitmap(m - 64 * r.group));
    }
  }
  // The map hands the records over in key order, so they need no sorting before they are written.
  std::vector<bookformat::IndexRecord> records;
  records.reserve(byKey.size());
  for (const auto& [key, r] : byKey) records.push_back(r);
  bookformat::WriteIndexFile(file, records);
}

// Names in the module list are filled with blanks to 72 characters. The searches have to drop
// these blanks again, as the work file checked further down shows.
std::string Listed(const std::string& name) { return host::PadRight(name, 72); }

// Each test gets a fresh book: the constructor writes the modules and their list, Index() adds the
// word index where a test wants one, and Start() opens the reader on the contents. Without Index()
// every search is a scan. Settings strings are four option places followed by the text: match
// case, whole word, forget past results, quick search, each "X" or a blank.
class BookSearch : public test_support::ReaderSession {
 protected:
  BookSearch() {
    book_.WriteLines("ZDT.TOC",
                     {kEsc + "TTest Book", "Contents", Link("ZDT00001.ZDX,1", "Computers"),
                      Link("ZDT00002.ZDX,1", "Compilers"), Link("ZDT00003.ZDX,1", "Untitled")});
    book_.WriteLines("ZDT00001.ZDX", {kEsc + "TComputers", "The computer is red.",
                                      "A red car drove by.", "See the Index."});
    // The line break between "red" and "car" is deliberate: it makes this the module where the
    // phrase "red car" is found only by joining two lines. "INDEX" in capitals is the counterpart
    // of "Index" in the module before, for the letter case test.
    book_.WriteLines("ZDT00002.ZDX", {kEsc + "TCompilers", "Compile it, comp.", "it is red",
                                      "car and more", "the INDEX"});
    // Holds both "red" and "car" but never "red car", so a search for the words and a search for
    // the phrase give different results. It has no title line, so results show the book's title
    // for it.
    book_.WriteLines("ZDT00003.ZDX", {"no title here", "car first, then", "red at the end"});
    book_.WriteLines("ZDT.MFL", {Listed("ZDT.TOC"), Listed("ZDT00001.ZDX"), Listed("ZDT00002.ZDX"),
                                 Listed("ZDT00003.ZDX")});
  }

  // ZYMURGY is listed for module 4 although its text does not hold the word. A search that finds
  // it there was answered by the index alone, without reading the module.
  void Index() {
    WriteIndex(book_.Path("ZDT.IDX"), {{"COMPUTER", {2}},
                                       {"COMPILE", {3}},
                                       {"COMP", {3}},
                                       {"RED", {2, 3, 4}},
                                       {"CAR", {2, 3, 4}},
                                       {"INDEX", {2, 3}},
                                       {"ZYMURGY", {4}},
                                       {"CONTENTS", {1}}});
  }
  // ASSERT_TRUE leaves only this helper when it fails: the test is marked as failed but runs on
  // with a reader that did not start.
  void Start() { ASSERT_TRUE(StartReader(state_, "", book_.Dir())); }
  // A search from the dialog with these settings, accepted at once.
  std::string Search(const std::string& settings) {
    // The key must be queued before the dialog opens, since SearchDialog does not return until it
    // is closed. One Enter is enough when something is found; a search that ends in a message
    // needs another for that message, so those tests queue their own keys.
    backend_.Code(key::kEnter);
    return SearchDialog(state_, settings);
  }
  std::string Results() const { return ReadFile(state_.files.resultsFile); }
  // The block of one search in the results file.
  static std::string Block(const std::string& description, const std::vector<std::string>& links,
                           const std::string& outcome) {
    std::string s = kEsc + "TSearch Results\r\n" + description + "\r\n";
    for (const std::string& l : links) s += l + "\r\n";
    return s + outcome + "\r\n\r\n";
  }
  // An index result has the bare name filled to 40 characters and one blank before the title, a
  // scan result the full path and two blanks. The expected links thus also tell which of the two
  // searches wrote the block.
  static std::string IndexLink(const std::string& name, const std::string& title) {
    return "\x11" + host::PadRight(name, 40) + ",1\x16 " + title + " \x10";
  }
  std::string ScanLink(const std::string& name, const std::string& title) const {
    return "\x11" + book_.Dir() + name + ",1\x16  " + title + " \x10";
  }
};

TEST_F(BookSearch, ShouldFindWordBeginningsThroughTheIndexAndShowTheResults) {
  Index();
  Start();
  // COMP is the beginning of COMP and COMPILE (module 3) and of COMPUTER (module 2). The three
  // records name two modules, and each is listed once, in the order of the module list rather than
  // of the words.
  EXPECT_EQ(Search("  XXcomp"), "  XXcomp");
  EXPECT_EQ(Results(),
            Block("Search all modules for \"COMP\"",
                  {IndexLink("ZDT00001.ZDX", "Computers"), IndexLink("ZDT00002.ZDX", "Compilers")},
                  " 2 files found."));
  EXPECT_EQ(state_.currentFile, state_.files.resultsFile);
  EXPECT_EQ(state_.view.cursorLine, 1);
  EXPECT_EQ(state_.moduleTitle, "Search Results");
  // Esc goes back to the contents.
  EXPECT_EQ(state_.backStack.Top().file, book_.Dir() + "ZDT.TOC");
}

TEST_F(BookSearch, ShouldTitleAModuleWithoutATitleLineByItsFirstHeadingElseTheBook) {
  Start();
  // Byte 0x18 starts a heading. The first one wins over "Later", the plain line before it is
  // passed over, and of the link only its visible text stays, giving "Its heading" without the
  // leading blanks.
  book_.WriteLines("ZDT00004.ZDX", {"text first", "\x18  Its " + Link("X.ZDX", "heading"), "\x18Later"});
  EXPECT_EQ(ReadModuleTitle(state_, "ZDT00004.ZDX"), "Its heading");
  EXPECT_EQ(ReadModuleTitle(state_, "ZDT00003.ZDX"), "Test Book");
  EXPECT_EQ(ReadModuleTitle(state_, "ZDT00001.ZDX"), "Computers");
}

TEST_F(BookSearch, ShouldFindOnlyTheWordItselfWithWholeWord) {
  Index();
  Start();
  // With whole word only the record COMP itself counts, which names module 3. COMPUTER in module 2
  // no longer matches.
  Search(" XXXcomp");
  EXPECT_EQ(Results(), Block("Search all modules for \"COMP\"",
                             {IndexLink("ZDT00002.ZDX", "Compilers")}, "1 file found"));
}

TEST_F(BookSearch, ShouldNeedEveryQuickWordAndLeaveThePhraseToTheScan) {
  Index();
  Start();
  Search("  XXred car");
  EXPECT_EQ(Results(),
            Block("Search all modules for \"RED\" and \"CAR\"",
                  {IndexLink("ZDT00001.ZDX", "Computers"), IndexLink("ZDT00002.ZDX", "Compilers"),
                   IndexLink("ZDT00003.ZDX", "Test Book")},
                  " 3 files found."));
  // Quick off: the index preselects, the scan finds the phrase, also across
  // a line break; module 3 has both words but not the phrase.
  Search("  X red car");
  EXPECT_EQ(Results(),
            Block("Search all modules for \"red car\"",
                  {ScanLink("ZDT00001.ZDX", "Computers"), ScanLink("ZDT00002.ZDX", "Compilers")},
                  " 2 files found."));
  // The work file holds the index's candidates, the modules that have both words. ZDT.TOC is
  // absent, which shows that the scan was given this shorter list and not the whole module list.
  EXPECT_EQ(ReadFile(state_.files.workFile), "ZDT00001.ZDX\r\nZDT00002.ZDX\r\nZDT00003.ZDX\r\n");
}

TEST_F(BookSearch, ShouldLetTheScanDecideLetterCase) {
  Index();
  Start();
  // The index keeps words in capitals, so it names modules 2 and 3 for INDEX. Only the scan can
  // tell "Index" in ZDT00001.ZDX from "INDEX" in ZDT00002.ZDX.
  Search("X XXIndex");
  EXPECT_EQ(Results(), Block("Search all modules for \"Index\" (Case sensitive)",
                             {ScanLink("ZDT00001.ZDX", "Computers")}, "1 file found"));
}

TEST_F(BookSearch, ShouldBringThePreviousDocumentBackWhenNothingIsFound) {
  Index();
  Start();
  std::string message;
  // The callback runs for both keys and overwrites the text each time, so what remains is what
  // stood on the screen at the last key, the message box.
  backend_.OnKeyTaken(
      [&](const host::DosKey&) { message = host::Trim(state_.ui.screen.Text(11, 27, 28)); });
  // Two blanks make a term that no index word matches.
  backend_.Code(key::kEnter).Code(key::kEnter);
  SearchDialog(state_, "  XXred  car");
  EXPECT_EQ(message, "No match found");
  EXPECT_EQ(Results(),
            Block("Search all modules for \"RED\" and \"\" and \"CAR\"", {}, "No match found"));
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT.TOC");
  // Coming back must also take the entry off the back stack, or Esc would lead from the contents
  // to the contents.
  EXPECT_EQ(state_.backStack.Depth(), 0);
}

// Checks the limits of the range lookup: the last record, a range of several words, terms before
// the first and after the last word, terms at the word length limit and an empty index.
TEST_F(BookSearch, ShouldFindTheLastIndexWordButNoWordLongerThanTwenty) {
  Index();
  host::RecordFile index(book_.Path("ZDT.IDX"), 30, host::RecordFile::Mode::kRead);
  long long first = 0, last = 0;
  EXPECT_TRUE(FindIndexRange(index, "zymurgy", first, last));
  EXPECT_EQ(first, last);
  // Record numbers start at 1, so the last record's number equals the record count.
  EXPECT_EQ(first, bookformat::IndexRecordCount(index.ByteLength()));
  EXPECT_TRUE(FindIndexRange(index, "C", first, last));
  EXPECT_EQ(last - first + 1, 5);  // CAR COMP COMPILE COMPUTER CONTENTS
  // Words are stored filled with blanks, so a term ending in a blank matches only the word that
  // stops there: COMP, but not COMPILE or COMPUTER.
  EXPECT_TRUE(FindIndexRange(index, "COMP ", first, last));
  EXPECT_EQ(first, last);
  // "A" sorts before the first word, CAR, and "ZZ" after the last, ZYMURGY. Neither may yield the
  // neighbouring record.
  EXPECT_TRUE(FindIndexRange(index, "A", first, last) == false);
  EXPECT_FALSE(FindIndexRange(index, "ZZ", first, last));
  index.Close();

  // The 26 letters are cut to 20 in the record. The term of 21 letters must not match that cut
  // word, while its first 20 letters do.
  WriteIndex(book_.Path("LONG.IDX"), {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {1}}});
  host::RecordFile longIndex(book_.Path("LONG.IDX"), 30, host::RecordFile::Mode::kRead);
  EXPECT_FALSE(FindIndexRange(longIndex, "ABCDEFGHIJKLMNOPQRSTU", first, last));
  EXPECT_TRUE(FindIndexRange(longIndex, "ABCDEFGHIJKLMNOPQRST", first, last));
  longIndex.Close();

  book_.Write("EMPTY.IDX", "");
  host::RecordFile empty(book_.Path("EMPTY.IDX"), 30, host::RecordFile::Mode::kRead);
  EXPECT_FALSE(FindIndexRange(empty, "A", first, last));
  empty.Close();
}

TEST_F(BookSearch, ShouldScanEveryModuleWithoutAnIndex) {
  Start();
  // The only match of module 3 is its last line; it has no title.
  Search("  XXend");
  EXPECT_EQ(Results(), Block("Search all modules for \"end\"",
                             {ScanLink("ZDT00003.ZDX", "Test Book")}, "1 file found"));
  // Quick has no effect without an index: the phrase.
  Search("  XXred car");
  // ESC occurs only at the head of a block, so the last one in the file is where the newest block
  // begins.
  EXPECT_EQ(Results().substr(Results().rfind(kEsc)),
            Block("Search all modules for \"red car\"",
                  {ScanLink("ZDT00001.ZDX", "Computers"), ScanLink("ZDT00002.ZDX", "Compilers")},
                  " 2 files found."));
}

TEST_F(BookSearch, ShouldPassOverListedFilesThatLeadOutOfTheBook) {
  // The module list names a link to the user's own file and a path up out
  // of the book: neither is searched, with the index or without.
  test_support::TempDirectory outside(test_support::TempDirectory::kStay);
  outside.WriteLines("SECRET", {kEsc + "TSecret", "the password is swordfish"});
  ASSERT_EQ(symlink(outside.Path("SECRET").c_str(), book_.Path("ZDT00004.ZDX").c_str()), 0);
  // The eight steps up are meant to reach the root from the book's directory, where further ".."
  // change nothing. The absolute path of the file follows from there.
  const std::string up = "../../../../../../../.." + outside.Path("SECRET");
  book_.WriteLines("ZDT.MFL", {Listed("ZDT.TOC"), Listed("ZDT00001.ZDX"), Listed("ZDT00002.ZDX"),
                               Listed("ZDT00003.ZDX"), Listed("ZDT00004.ZDX"), Listed(up)});
  Start();
  // The dialog, and "No match found" (after the pause, which the scan's
  // looks for Cancel do not pass).
  backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
  SearchDialog(state_, "  XXswordfish");
  // The checks look for the title and the names, not for the word searched, because the
  // description line repeats that word in any case.
  EXPECT_EQ(Results().find("Secret"), std::string::npos) << Results();
  EXPECT_EQ(Results().find("ZDT00004"), std::string::npos) << Results();
  EXPECT_NE(Results().find("No match found"), std::string::npos) << Results();
  // 5 and 6 are the lines of the link and of the path leading out of the book. The index names
  // both, so a quick search would list them without reading them unless the names are checked
  // first.
  WriteIndex(book_.Path("ZDT.IDX"), {{"SWORDFISH", {5, 6}}, {"RED", {2}}});
  backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
  // Forget is not ticked here, so the block of the first search is still in the file and the
  // checks below cover both.
  SearchDialog(state_, "   Xswordfish");  // quick: the index's hits are listed unscanned
  EXPECT_EQ(Results().find("Secret"), std::string::npos) << Results();
  EXPECT_EQ(Results().find("ZDT00004"), std::string::npos) << Results();
  EXPECT_EQ(Results().find("SECRET"), std::string::npos) << Results();
}

TEST_F(BookSearch, ShouldFindNothingWithoutText) {
  Start();
  backend_.Code(key::kEnter).Code(key::kEnter);
  // Four option places and no text after them. The empty term must not match every line; it ends
  // as an ordinary search that found nothing.
  SearchDialog(state_, " XX ");
  EXPECT_EQ(Results(), Block("Search all modules for \"\"", {}, "No match found"));
}

TEST_F(BookSearch, ShouldAppendEachSearchUnlessForgetIsTicked) {
  Index();
  Start();
  Search("    zymurgy");
  Search("    computer");
  const std::string first = Block("Search all modules for \"ZYMURGY\"",
                                  {IndexLink("ZDT00003.ZDX", "Test Book")}, "1 file found");
  const std::string second = Block("Search all modules for \"COMPUTER\"",
                                   {IndexLink("ZDT00001.ZDX", "Computers")}, "1 file found");
  // The blank in the third option place keeps the earlier block, and the new one goes behind it.
  // The search after this has an "X" there, which leaves its own block alone in the file.
  EXPECT_EQ(Results(), first + second);
  Search("  X computer");
  EXPECT_EQ(Results(), second);
}

TEST_F(BookSearch, ShouldCloseWithoutSearchingThePreviousResultsBeforeAnySearch) {
  Index();
  Start();
  // Tab to the scope group, Up to "Search Results", Enter.
  for (int i = 0; i < 5; ++i) backend_.Code(key::kTab);
  backend_.Code(key::kUp).Code(key::kUp).Code(key::kEnter);
  EXPECT_EQ(SearchDialog(state_, "  XXred"), "  XXred");
  EXPECT_FALSE(FileExists(state_.files.resultsFile));
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT.TOC");
}

TEST_F(BookSearch, ShouldSearchTheModulesOfThePreviousResults) {
  Index();
  Start();
  Search("  XXcomputer");
  ASSERT_EQ(state_.currentFile, state_.files.resultsFile);
  for (int i = 0; i < 5; ++i) backend_.Code(key::kTab);
  backend_.Code(key::kUp).Code(key::kUp).Code(key::kEnter);
  // Forget is ticked although the old results are the scope, so their links must be gathered
  // before the file is deleted. RED is in modules 2, 3 and 4, but only ZDT00001.ZDX was among
  // those results.
  SearchDialog(state_, "  XXred");
  EXPECT_EQ(Results().substr(Results().rfind(kEsc)),
            Block("Search previous search results for \"RED\"",
                  {IndexLink("ZDT00001.ZDX", "Computers")}, "1 file found"));
}

TEST_F(BookSearch, ShouldSearchTheModulesOfTheHistory) {
  Index();
  Start();
  std::string module = "ZDT00001.ZDX";
  // Loading a module puts it in the research history, which gives this scope something to search.
  LoadModule(state_, module);
  for (int i = 0; i < 5; ++i) backend_.Code(key::kTab);
  backend_.Code(key::kUp).Code(key::kUp).Code(key::kUp).Code(key::kEnter);
  SearchDialog(state_, "  XXred");
  EXPECT_EQ(Results(), Block("Search research history for \"RED\"",
                             {IndexLink("ZDT00001.ZDX", "Computers")}, "1 file found"));
  // The module shown before the search is shown under the results.
  EXPECT_EQ(state_.backStack.Top().file, book_.Dir() + "ZDT00001.ZDX");
}

TEST_F(BookSearch, ShouldSearchTheModulesReferencedByTheDocument) {
  Start();
  for (int i = 0; i < 5; ++i) backend_.Code(key::kTab);
  backend_.Code(key::kUp).Code(key::kEnter);
  SearchDialog(state_, "  XXcar");
  // Taken from the links of the contents, which is the document shown. ZDT.TOC is not among its
  // own links and so is not searched.
  EXPECT_EQ(ReadFile(state_.files.workFile), "ZDT00001.ZDX\r\nZDT00002.ZDX\r\nZDT00003.ZDX\r\n");
  EXPECT_EQ(Results(),
            Block("Search referenced modules for \"car\"",
                  {ScanLink("ZDT00001.ZDX", "Computers"), ScanLink("ZDT00002.ZDX", "Compilers"),
                   ScanLink("ZDT00003.ZDX", "Test Book")},
                  " 3 files found."));
}

TEST_F(BookSearch, ShouldStopTheScanOnEnterAsCancelled) {
  Start();
  std::string message;
  backend_.Code(key::kEnter);  // OK
  // Queued without a pause, so the key is already waiting when the scan first looks for Cancel, in
  // ZDT.TOC at the head of the list. That is why the block below names no module although three of
  // them hold "car".
  backend_.Code(key::kEnter);  // Cancel, taken while scanning
  backend_.OnKeyTaken(
      [&](const host::DosKey&) { message = host::Trim(state_.ui.screen.Text(11, 27, 28)); });
  backend_.Code(key::kEnter);  // the message's OK
  SearchDialog(state_, "  XXcar");
  EXPECT_EQ(message, "Search cancelled");
  EXPECT_EQ(Results(), Block("Search all modules for \"car\"", {}, "Search cancelled"));
  EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT.TOC");
}

TEST_F(BookSearch, ShouldDrawTheSearchDialog) {
  Start();
  std::vector<host::ScreenModel> screens;
  // Each key taken stores a copy of the whole screen. The first copy is the dialog as drawn,
  // before any key has changed it.
  backend_.OnKeyTaken([&](const host::DosKey&) { screens.push_back(state_.ui.screen); });
  backend_.Code(key::kEsc);
  // Leaving with Esc returns the text but clears all four options, also those that were ticked on
  // entry.
  EXPECT_EQ(SearchDialog(state_, "XXXXold"), "    old");
  ASSERT_FALSE(screens.empty());
  const host::ScreenModel& s = screens.front();
  EXPECT_NE(s.Text(5, 11, 56).find(" SEARCH "), std::string::npos);
  EXPECT_NE(s.Text(6, 13, 52).find(" Search for "), std::string::npos);
  EXPECT_EQ(s.Text(7, 14, 3), "old");
  EXPECT_EQ(s.Text(10, 13, 25), "[X] Match upper/lowercase");
  EXPECT_EQ(s.Text(11, 13, 14), "[X] Whole word");
  EXPECT_EQ(s.Text(12, 13, 23), "[X] Forget past results");
  // Without an index quick search cannot be ticked.
  EXPECT_EQ(s.Text(13, 13, 16), "[ ] Quick Search");
  EXPECT_NE(s.Text(9, 41, 24).find(" Search "), std::string::npos);
  EXPECT_EQ(s.Text(10, 42, 11), "( ) History");
  EXPECT_EQ(s.Text(11, 42, 18), "( ) Search Results");
  EXPECT_EQ(s.Text(12, 42, 22), "( ) Referenced Modules");
  // Byte 4 is the diamond of code page 437 and marks the chosen scope, which is all modules when
  // the dialog opens.
  EXPECT_EQ(s.Text(13, 42, 15), "(\x04) All Modules");
  EXPECT_EQ(s.Text(15, 11, 56), "\xC3" + host::RepeatChar(54, '\xC4') + "\xB4");
  EXPECT_EQ(s.Text(16, 14, 50), "\xAE   OK   \xAF          < CANCEL >          <  HELP  >");
  EXPECT_FALSE(FileExists(state_.files.resultsFile));
}

TEST_F(BookSearch, ShouldShowHelpAndTheDialogAgain) {
  Index();
  Start();
  // What each key met: the dialog, the help window over it.
  std::vector<std::string> seen;
  backend_.OnKeyTaken([&](const host::DosKey&) {
    const bool help = state_.ui.screen.Text(4, 19, 42).find(" HELP ") != std::string::npos;
    const bool dialog = state_.ui.screen.Text(5, 11, 56).find(" SEARCH ") != std::string::npos;
    seen.push_back(std::string(help ? "help" : "") + (dialog ? "dialog" : ""));
  });
  backend_.Code(key::kF1).Code(key::kEnter).Code(key::kEsc);
  EXPECT_EQ(SearchDialog(state_, "  XXcomp"), "    comp");
  // The callback sees the screen each key met: F1 the dialog, Enter the help window, Esc the
  // dialog again. While help is up the dialog's title cannot be read, so the middle entry is
  // "help" alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"dialog", "help", "dialog"}));
}

TEST_F(BookSearch, ShouldKeepAModuleNameLongerThanFortyCharactersWhole) {
  // Cut to 40 characters the name would lead nowhere; whole, the link opens
  // the module and the title is read from it.
  const std::string name = "A_DIRECTORY_WITH_A_RATHER_LONG_NAME/ZDT00009.ZDX";
  ASSERT_GT(name.size(), 40u);
  book_.WriteLines(name, {kEsc + "TFar Away", "a red car"});
  book_.WriteLines("ZDT.MFL", {Listed("ZDT.TOC"), Listed(name)});
  WriteIndex(book_.Path("ZDT.IDX"), {{"RED", {2}}});
  Start();
  Search("  XXred");
  EXPECT_EQ(Results(), Block("Search all modules for \"RED\"",
                             {"\x11" + name + ",1\x16 Far Away \x10"}, "1 file found"));
  ASSERT_GE(state_.document.LinkCount(), 1);
  // FollowLinkAtCursor acts on the link under the cursor, so the cursor is first set to the start
  // of the first link. Links are counted from 1.
  state_.view.cursorLine = state_.document.LinkAt(1).line;
  state_.view.cursorCol = state_.document.LinkAt(1).column;
  FollowLinkAtCursor(state_);
  EXPECT_EQ(state_.moduleTitle, "Far Away");
}

TEST_F(BookSearch, ShouldSurviveIndexesThatAreNotIndexes) {
  Start();
  std::string noise;
  unsigned seed = 7;
  // Fifty records of 30 bytes and 17 bytes of another, so the length is no multiple of the record
  // size either. The fixed seed gives the same bytes on every run.
  for (int i = 0; i < 30 * 50 + 17; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise += static_cast<char>(seed >> 16);
  }
  // Random bytes, a partial record, a record of module numbers far past the
  // module list, and every prefix of a real index.
  bookformat::IndexRecord far{"RED", 32767, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  const std::vector<std::string> indexes = {noise, "RED", bookformat::EncodeIndexRecord(far)};
  for (const std::string& bytes : indexes) {
    book_.Write("ZDT.IDX", bytes);
    backend_.Code(key::kEnter).Code(key::kEnter);
    Search("  X red");
    EXPECT_EQ(state_.currentFile, book_.Dir() + "ZDT.TOC");
  }
  // Every prefix of a real index: a cut last record has lost its bitmap.
  Index();
  const std::string real = book_.Read("ZDT.IDX");
  // ZYMURGY is the last record, so it is incomplete or absent in every prefix but the full one.
  // The loop includes the full length to show that the same call finds the module once the record
  // is whole.
  for (size_t n = 0; n <= real.size(); ++n) {
    book_.Write("ZDT.IDX", real.substr(0, n));
    std::string out;
    const int found =
        IndexSearch(state_, "  XXzymurgy", state_.files.moduleList, "all modules", out);
    EXPECT_EQ(found, n == real.size() ? 1 : 0) << n;
  }
}

// A book in code page 437 French, with the index the index builder makes of
// it: it cuts words at é and è, so "café" is indexed as CAF, "crème" as CR
// and ME.
class AccentedBookSearch : public BookSearch {
 protected:
  // The base constructor has already written the contents, the module list and its own three
  // modules; these replace the modules. In code page 437 0x82 is é, 0x90 is É and 0x8A is è. A hex
  // escape takes in all hex digits after it, so a letter from a to f right behind one needs the
  // string split in two.
  AccentedBookSearch() {
    book_.WriteLines("ZDT00001.ZDX", {kEsc + "TNoir", "Un caf\x82 noir."});
    book_.WriteLines("ZDT00002.ZDX", {kEsc + "TCafard", "Le cafard, et un cafe."});
    book_.WriteLines("ZDT00003.ZDX", {kEsc + "TCr\x8Ame", "CAF\x90 CR\x8AME ou caf\x82s"});
    WriteIndex(book_.Path("ZDT.IDX"), {{"CAF", {2, 4}},
                                       {"CAFARD", {3}},
                                       {"CAFE", {3}},
                                       {"CR", {4}},
                                       {"ET", {3}},
                                       {"LE", {3}},
                                       {"ME", {4}},
                                       {"NOIR", {2}},
                                       {"OU", {4}},
                                       {"UN", {2, 3}}});
    Start();
  }
};

TEST(IndexWordsOf, ShouldCutATermAsTheIndexBuilderCutsText) {
  // Pairs of a term and the index words it is cut into. An empty list means that the index cannot
  // narrow the search at all.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"caf\x82", {"CAF"}},
      {"cr\x8Ame", {"CR", "ME"}},
      {"Z\x81rich", {"RICH"}},           // "Z" alone is too short
      {"na\x8Bve-x", {"NA", "VE-X"}},    // ï breaks, the hyphen stays
      {"x|y\xE1", {"XY"}},                // | is dropped inside a word
      {"\xE1xy|", {"XY|"}},               // and kept at the end
      {"1995\x82", {}},                   // numbers are not indexed
      {"\x82", {}},
      {"(caf\x82)", {"CAF"}},
  };
  for (const auto& [term, words] : cases)
    EXPECT_EQ(IndexWordsOf(term), words) << testing::PrintToString(term);
}

TEST_F(AccentedBookSearch, ShouldFindExactlyTheModulesThatHoldAnAccentedWord) {
  // CAF names modules 1 to 3 (cafard and cafe begin with it); the scan keeps
  // those with café, in either case.
  Search("  XXcaf\x82");
  // The index gives modules 2, 3 and 4, and the scan drops 3, which has only "cafard" and "cafe".
  // The links still have the index form, although a scan decided.
  EXPECT_EQ(Results(), Block("Search all modules for \"CAF\x90\"",
                             {IndexLink("ZDT00001.ZDX", "Noir"), IndexLink("ZDT00003.ZDX", "Cr\x8Ame")},
                             " 2 files found."));
  // A whole word: cafés is not café.
  Search(" XXXCAF\x90");
  // ZDT00003.ZDX stays because it has CAFÉ standing alone besides "cafés".
  EXPECT_EQ(Results(), Block("Search all modules for \"CAF\x90\"",
                             {IndexLink("ZDT00001.ZDX", "Noir"), IndexLink("ZDT00003.ZDX", "Cr\x8Ame")},
                             " 2 files found."));
  Search(" XXXcaf\x82s");
  EXPECT_EQ(Results(), Block("Search all modules for \"CAF\x90S\"",
                             {IndexLink("ZDT00003.ZDX", "Cr\x8Ame")}, "1 file found"));
  // Quick words: each, anywhere in the module; an ASCII word as the index
  // tells it.  (è has no capital in code page 437.)
  Search("  XXcr\x8Ame caf\x82");
  EXPECT_EQ(Results(), Block("Search all modules for \"CR\x8AME\" and \"CAF\x90\"",
                             {IndexLink("ZDT00003.ZDX", "Cr\x8Ame")}, "1 file found"));
  Search("  XXnoir caf\x82");
  EXPECT_EQ(Results(), Block("Search all modules for \"NOIR\" and \"CAF\x90\"",
                             {IndexLink("ZDT00001.ZDX", "Noir")}, "1 file found"));
}

TEST_F(AccentedBookSearch, ShouldScanTheListedModulesForAWordTheIndexCannotName) {
  // "è" alone leaves no word to look up: every listed module is scanned.
  Search("  XX\x8A");
  // è has no capital in code page 437, so the description shows the byte as typed. The links have
  // the index form here too.
  EXPECT_EQ(Results(), Block("Search all modules for \"\x8A\"",
                             {IndexLink("ZDT00003.ZDX", "Cr\x8Ame")}, "1 file found"));
}

TEST_F(AccentedBookSearch, ShouldLeaveLetterCaseAndPhrasesToTheScan) {
  Search("X XXcaf\x82");
  // ZDT00003.ZDX matches through "cafés", since whole word is off; its "CAFÉ" differs in case and
  // would not do.
  EXPECT_EQ(Results(), Block("Search all modules for \"caf\x82\" (Case sensitive)",
                             {ScanLink("ZDT00001.ZDX", "Noir"), ScanLink("ZDT00003.ZDX", "Cr\x8Ame")},
                             " 2 files found."));
  // Quick search is off, so the two words are one phrase that must stand together. "CAFÉ CRÈME" in
  // ZDT00003.ZDX matches because é and É count as equal when case does not matter.
  Search("  X caf\x82 cr\x8Ame");
  EXPECT_EQ(Results(), Block("Search all modules for \"caf\x82 cr\x8Ame\"",
                             {ScanLink("ZDT00003.ZDX", "Cr\x8Ame")}, "1 file found"));
}

TEST(ScopeNames, ShouldNameEachScopeAndOutcome) {
  EXPECT_EQ(ScopeName(kScopeHistory), "research history");
  EXPECT_EQ(ScopeName(kScopeResults), "previous search results");
  EXPECT_EQ(ScopeName(kScopeReferenced), "referenced modules");
  EXPECT_EQ(ScopeName(kScopeAll), "all modules");
  EXPECT_EQ(OutcomeText(-1), "Search cancelled");
  EXPECT_EQ(OutcomeText(0), "No match found");
  EXPECT_EQ(OutcomeText(1), "1 file found");
  // Only the plural has a leading blank and a full stop. The results are compared byte for byte,
  // so both belong to the format.
  EXPECT_EQ(OutcomeText(5), " 5 files found.");
}

}  // namespace
}  // namespace zdt
