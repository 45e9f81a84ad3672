// Saving as plain text: the files byte for byte.
#include "reader/core/saving.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "tests/support/book_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using test_support::Link;
using test_support::ScopedEnv;
using test_support::TempDirectory;

// A small chapter with a link in its title line, a link in its text, an empty line and a short
// last line, so that each of these shapes shows in the saved bytes.
class Saving : public ::testing::Test {
 protected:
  Saving() : zdt_("ZDT", nullptr), zdk_("ZDK", nullptr) {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", "contents"});
    book_.WriteLines("ZDT00002.ZDX",
                     {"\x1bTChapter " + Link("ZDT00001.ZDX,1", "B"),
                      "Go " + Link("ZDT00003.ZDX,1", "three") + " now", "", "last"});
  }
  void Start() {
    ASSERT_TRUE(FindBookFiles(state_.files, "", ""));
    std::string n = "ZDT00002.ZDX";
    LoadModule(state_, n);
  }
  // What SavePlainText writes for this document.
  std::string Plain() const {
    // The title is not padded. The stored line of 90 characters loses two with its link marks, so
    // "Go three now" (12 characters) is followed by 76 blanks, not 78; the empty line comes out as
    // 90 blanks.
    return "Chapter B\r\n" + host::PadRight("Go three now", kLineWidth - 2) + "\r\n" +
           host::Space(kLineWidth) + "\r\n" + host::PadRight("last", kLineWidth) + "\r\n";
  }
  std::string Hint() const { return host::RTrim(state_.ui.screen.RowText(25)); }

  TempDirectory book_;
  // Takes its value from book_, which therefore has to be declared first.
  ScopedEnv temp_{"TEMP", book_.Dir().c_str()}, zdt_, zdk_;
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
};

TEST_F(Saving, PlainTextStartsWithTheTitleAndKeepsLinkTextsWithoutMarks) {
  Start();
  EXPECT_EQ(SavePlainText(state_, book_.Path("OUT.TXT")), 0);
  EXPECT_EQ(book_.Read("OUT.TXT"), Plain());
  EXPECT_EQ(Hint(), "Saving. Please wait.");
}

TEST_F(Saving, TheNotepadFileGetsItsTitleControlLineBack) {
  Start();
  EXPECT_EQ(SavePlainText(state_, state_.files.notepadFile), 0);
  // Read in binary and compared whole, so that the leading ESC and every CR LF count.
  std::ifstream in(state_.files.notepadFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\x1bT" + Plain());
}

TEST_F(Saving, AFileThatCannotBeCreatedIsReported) {
  Start();
  // The directory NO/SUCH does not exist, so the file cannot be created in it.
  EXPECT_EQ(SavePlainText(state_, book_.Path("NO/SUCH/OUT.TXT")), 99);
}

}  // namespace
}  // namespace zdt
