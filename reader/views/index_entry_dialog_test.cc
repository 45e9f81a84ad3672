// "Go to index entry": completion over every keyword file, the turn through
// the entries that share a beginning, and the entry followed.
#include "reader/views/index_entry_dialog.h"

#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "reader/app/main_loop.h"
#include "reader/app/startup.h"
#include "reader/search/index_entries.h"
#include "reader/toolkit/command_codes.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"

namespace zdt {
namespace {

using test_support::Link;

std::string Listed(const std::string& name) { return host::PadRight(name, 72); }

class IndexEntry_ : public test_support::ReaderSession {
 protected:
  IndexEntry_() {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", "Contents"});
    book_.WriteLines("ZDT00001.ZDX", {"\x1bTOne", "\x18" "First part", "text", "\x18" "Second part", "more"});
    book_.WriteLines("ZDT00002.ZDX", {"\x1bTTwo", "two text", "more two"});
    // The keyword index in two files, the second continuing the first in
    // the module list; "Beta" twice, leading to two headings.
    book_.WriteLines("ZDT.KYW", {"\x1bTKeyword Index", Link("ZDT00001.ZDX,1", "alpha"),
                                 Link("ZDT00002.ZDX,1", "Alphabet"), Link("ZDT00001.ZDX,2", "Beta")});
    book_.WriteLines("ZDT1.KYW", {"\x1bTKeyword Index", Link("ZDT00001.ZDX,4", "beta"),
                                  Link("ZDT00002.ZDX,2", "gamma ray")});
    book_.WriteLines("ZDT.MFL", {Listed("ZDT.TOC"), Listed("ZDT00001.ZDX"), Listed("ZDT00002.ZDX"),
                                 Listed("ZDT.KYW"), Listed("ZDT1.KYW")});
    EXPECT_TRUE(StartReader(state_, "", book_.Dir()));
  }
  std::string Field() const { return host::RTrim(state_.ui.screen.Text(8, 15, 50)); }
};

TEST_F(IndexEntry_, EveryKeywordFileGivesEntriesAndRepeatedNamesTheirHeadings) {
  const std::vector<IndexEntry> entries = ReadIndexEntries(state_);
  std::vector<std::string> labels;
  labels.reserve(entries.size());
  for (const IndexEntry& e : entries) labels.push_back(e.Label());
  EXPECT_EQ(labels, (std::vector<std::string>{"alpha", "Alphabet", "Beta (First part)", "beta (Second part)",
                                              "gamma ray"}));
  EXPECT_EQ(EntriesBeginningWith(entries, "ALP"), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(CommonBeginning(entries, EntriesBeginningWith(entries, "a")), "alpha");
  EXPECT_EQ(CommonBeginning(entries, EntriesBeginningWith(entries, "")), "");
  EXPECT_EQ(EntryNamed(entries, "ALPHABET"), 1u);
  EXPECT_EQ(EntryNamed(entries, "gam"), 4u);
  EXPECT_EQ(EntryNamed(entries, "delta"), entries.size());
  EXPECT_EQ(CommandOfKey(state_, 'i'), code::kGoToIndexEntry);
}

TEST_F(IndexEntry_, TabCompletesThenTakesTurnsAndEnterFollows) {
  std::vector<std::string> fields;
  backend_.OnKeyTaken([&](const host::DosKey&) { fields.push_back(Field()); });
  // "al", Tab: "alpha" (what both share); Tab: the list; Tab, Tab: the
  // second entry; Enter goes there.
  backend_.Keys("al").Code(key::kTab).Code(key::kTab).Code(key::kTab).Code(key::kTab).Code(key::kEnter);
  Do(code::kGoToIndexEntry);
  EXPECT_TRUE(backend_.ScriptDone());
  ASSERT_EQ(fields.size(), 7u);
  // Each as the key after it is taken.
  EXPECT_EQ(fields[2], "al");
  EXPECT_EQ(fields[3], "alpha");
  EXPECT_EQ(fields[4], "alpha");
  EXPECT_EQ(fields[5], "alpha");
  EXPECT_EQ(fields[6], "Alphabet");
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT00002.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 1);
  EXPECT_EQ(state_.backStack.Depth(), 1);
}

TEST_F(IndexEntry_, ARepeatedNameIsChosenByItsHeading) {
  std::string list;
  backend_.OnKeyTaken([&](const host::DosKey&) { list = state_.ui.screen.Text(11, 14, 30); });
  // "b", Tab: "Beta" (both entries); Tab: the list; Tab, Tab: the second.
  backend_.Keys("b").Code(key::kTab).Code(key::kTab).Code(key::kTab).Code(key::kTab).Code(key::kEnter);
  Do(code::kGoToIndexEntry);
  EXPECT_EQ(host::RTrim(list), "> beta (Second part)");
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT00001.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 4);
}

TEST_F(IndexEntry_, AUniqueBeginningIsCompletedAndNoEntryIsSaid) {
  std::vector<std::string> hints;
  backend_.Keys("xyz").Code(key::kEnter).Code(key::kTab).Code(key::kEsc);
  backend_.OnKeyTaken([&](const host::DosKey&) { hints.push_back(host::RTrim(Row(25))); });
  Do(code::kGoToIndexEntry);
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC"));
  EXPECT_EQ(backend_.Beeps(), 2);
  ASSERT_EQ(hints.size(), 6u);
  EXPECT_EQ(hints[4], "No index entry begins with xyz");
  EXPECT_EQ(hints[5], "No index entry begins with xyz");
  backend_.OnKeyTaken(nullptr);
  // "g", Tab: the one entry whole; Enter.
  backend_.Keys("g").Code(key::kTab).Code(key::kEnter);
  Do(code::kGoToIndexEntry);
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT00002.ZDX"));
  EXPECT_EQ(state_.view.cursorLine, 2);
}

}  // namespace
}  // namespace zdt
