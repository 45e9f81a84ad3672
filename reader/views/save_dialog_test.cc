// The SAVE dialog: its answers, questions and messages, and the files it
// writes byte for byte.
#include "reader/views/save_dialog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/basic_text.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/scoped_env.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Link;

class Saving : public test_support::ReaderSession {
 protected:
  Saving() {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", "contents"});
    book_.WriteLines("ZDT00002.ZDX",
                     {"\x1bTChapter " + Link("ZDT00001.ZDX,1", "B"),
                      "Go " + Link("ZDT00003.ZDX,1", "three") + " now", "", "last"});
  }
  void Start() {
    ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
    std::string n = "ZDT00002.ZDX";
    LoadModule(state_, n);
  }
  // What File > Save writes for this document: text for other programs,
  // no link marks, no trailing blanks, LF line ends.
  std::string Plain() const { return "Chapter B\nGo three now\n\nlast\n"; }
  void Watch(int n, int row) {
    backend_.OnKeyTaken([this, n, row](const host::DosKey&) {
      if (++taken_ == n) seen_ = Row(row);
    });
  }
  std::string Hint() const { return host::RTrim(Row(25)); }

  // Counts on from one dialog to the next, so a test that watches again sets it to 0 first.
  int taken_ = 0;
  std::string seen_;
};

TEST_F(Saving, DialogSavesTheCurrentModuleUnderTheTypedName) {
  Start();
  backend_.Keys("  out.txt  ").Code(key::kEnter);
  SaveDialog(state_);
  EXPECT_EQ(book_.Read("out.txt"), Plain());
  EXPECT_EQ(Hint(), "Saved as out.txt");
}

TEST_F(Saving, DialogSavesTheSelectionWhenOneIsActive) {
  Start();
  state_.view.selectionActive = true;
  state_.view.selAnchorLine = 1;
  state_.view.selAnchorCol = 4;
  state_.view.cursorLine = 1;
  state_.view.cursorCol = 11;
  backend_.Keys("SEL.TXT").Code(key::kEnter);
  SaveDialog(state_);
  // Columns 4 ... 10 of "Go " 0x11 "three" 0x10: the marks go.
  EXPECT_EQ(book_.Read("SEL.TXT"), "three\n");
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_EQ(Hint(), "Saved as SEL.TXT");
}

TEST_F(Saving, AnExistingFileIsKeptAfterCancelAndReplacedAfterOk) {
  Start();
  book_.Write("OLD.TXT", "old");
  Watch(9, 11);
  backend_.Keys("OLD.TXT").Code(key::kEnter).Code(key::kEsc);
  SaveDialog(state_);
  EXPECT_EQ(seen_.substr(15, 49), "File already exists. Do you want to overwrite it?");
  EXPECT_EQ(book_.Read("OLD.TXT"), "old");
  EXPECT_EQ(Hint(), "Not saved.");

  backend_.Keys("OLD.TXT").Code(key::kEnter).Code(key::kEnter);
  SaveDialog(state_);
  EXPECT_EQ(book_.Files(), (std::vector<std::string>{"OLD.TXT", "ZDT.TOC", "ZDT00002.ZDX"}));
  EXPECT_EQ(book_.Read("OLD.TXT"), Plain());
  EXPECT_EQ(Hint(), "Saved as OLD.TXT");
  // A name is the file's own: another letter case is another file.
  backend_.Keys("old.txt").Code(key::kEnter);
  SaveDialog(state_);
  EXPECT_EQ(book_.Files(), (std::vector<std::string>{"OLD.TXT", "ZDT.TOC", "ZDT00002.ZDX", "old.txt"}));
}

TEST_F(Saving, OverwritingANameWithAWildcardDeletesOnlyThatFile) {
  Start();
  book_.Write("a*", "star");
  // Both names match a* read as a pattern, so this file shows whether the name was taken
  // literally.
  book_.Write("abc", "keep");
  backend_.Keys("a*").Code(key::kEnter).Code(key::kEnter);
  SaveDialog(state_);
  EXPECT_EQ(book_.Read("a*"), Plain());
  EXPECT_EQ(book_.Read("abc"), "keep");
}

// The text other programs read: UTF-8 (accents and frames as on the
// screen), under a name typed with accents as its UTF-8 name, in a new file
// that the umask alone limits.
TEST_F(Saving, TheTextAndItsNameAreUtf8AndANewFileTakesTheUmask) {
  book_.WriteLines("CAFE.ZDX", {"\x1bTCaf\x82", "\xC9\xCD\xBB " + Link("ZDT00003.ZDX,1", "ma\xA4" "ana") + "   "});
  ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
  std::string n = "CAFE.ZDX";
  LoadModule(state_, n);
  const mode_t old = umask(022);
  backend_.Keys("\x82t\x82.txt").Code(key::kEnter);
  SaveDialog(state_);
  umask(old);
  EXPECT_EQ(book_.Read("été.txt"), "Café\n╔═╗ mañana\n");
  struct stat st {};
  ASSERT_EQ(stat(book_.Path("été.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A symbolic link named is written through: its target takes the text, the
// link stays, and the target keeps its permissions.  "~/" is the home
// directory.
TEST_F(Saving, ALinkIsWrittenThroughAndTildeIsTheHomeDirectory) {
  Start();
  ASSERT_EQ(mkdir(book_.Path("notes").c_str(), 0700), 0);
  book_.Write("notes/real.txt", "old");
  ASSERT_EQ(chmod(book_.Path("notes/real.txt").c_str(), 0640), 0);
  ASSERT_EQ(symlink("notes/real.txt", book_.Path("link.txt").c_str()), 0);
  test_support::ScopedEnv home("HOME", book_.Dir().c_str());
  backend_.Keys("~/link.txt").Code(key::kEnter).Code(key::kEnter);  // OK, OK to overwrite
  SaveDialog(state_);
  EXPECT_EQ(Hint(), "Saved as ~/link.txt");
  struct stat st {};
  ASSERT_EQ(lstat(book_.Path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(book_.Read("notes/real.txt"), Plain());
  ASSERT_EQ(stat(book_.Path("notes/real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing else was left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(book_.Path("notes")), {}), 1);
}

TEST_F(Saving, CancelOrAnEmptyNameSavesNothing) {
  Start();
  backend_.Keys("X.TXT").Code(key::kEsc);
  SaveDialog(state_);
  EXPECT_FALSE(book_.Exists("X.TXT"));
  EXPECT_EQ(Hint(), "Not saved.");
  backend_.Keys("   ").Code(key::kEnter);
  SaveDialog(state_);
  EXPECT_EQ(Hint(), "Not saved.");
}

TEST_F(Saving, ASaveThatFailsOverAnExistingFileLeavesItAsItWas) {
  Start();
  book_.Write("OLD.TXT", "old text");
  const std::vector<std::string> before = book_.Files();
  for (bool selection : {false, true}) {
    state_.view.selectionActive = selection;
    state_.view.selAnchorLine = 1;
    state_.view.cursorLine = 4;
    taken_ = 0;
    Watch(10, 11);  // the key that closes the message box
    // OK, OK to overwrite, OK to the message.
    backend_.Keys("OLD.TXT").Code(key::kEnter).Code(key::kEnter).Code(key::kEnter);
    {
      test_support::ScopedFileSizeLimit full(8);
      SaveDialog(state_);
    }
    EXPECT_NE(seen_.find("Error: unable to save"), std::string::npos) << selection;
    EXPECT_EQ(Hint(), "Not saved.");
    EXPECT_EQ(book_.Read("OLD.TXT"), "old text") << selection;
    EXPECT_EQ(book_.Files(), before) << selection;
  }
}

TEST_F(Saving, AFailedSaveShowsTheErrorMessage) {
  Start();
  Watch(12, 11);  // the key that closes the message box
  // There is no directory NO, so the file cannot be created. Ten letters and Enter come before the
  // key that closes the message, which makes that one the twelfth.
  backend_.Keys("NO/OUT.TXT").Code(key::kEnter).Code(key::kEnter);
  SaveDialog(state_);
  EXPECT_NE(seen_.find("Error: unable to save"), std::string::npos);
  EXPECT_EQ(Hint(), "Not saved.");
  EXPECT_TRUE(backend_.ScriptDone());
}

}  // namespace
}  // namespace zdt
