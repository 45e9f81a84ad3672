// Rewriting a whole file: the old one stays until the new one is complete.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/files.h"
#include "host/run_error.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

using test_support::TempDirectory;

// The old text must stay readable under its name until Close; the file listing then shows that no
// helper file is left in the directory.
TEST(TextReplace, ClosedReplacementTakesTheNameAndLeavesNoTemporary) {
  TempDirectory dir;
  dir.Write("NOTES.TMP", "old\r\n");
  TextOutput out("NOTES.TMP", TextOutput::Mode::kReplace);
  out.WriteLine("new");
  EXPECT_EQ(dir.Read("NOTES.TMP"), "old\r\n");  // untouched while writing
  out.Close();
  EXPECT_EQ(dir.Read("NOTES.TMP"), "new\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"NOTES.TMP"});
}

// Leaving the inner block destroys the output without Close, which must count as giving up, not as
// finishing.
TEST(TextReplace, AbandonedReplacementKeepsTheOldFile) {
  TempDirectory dir;
  dir.Write("NOTES.TMP", "old\r\n");
  {
    TextOutput out("NOTES.TMP", TextOutput::Mode::kReplace);
    out.WriteLine("half");
  }
  EXPECT_EQ(dir.Read("NOTES.TMP"), "old\r\n");
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"NOTES.TMP"});
}

TEST(TextReplace, LinkStandingAsTheNameIsReplacedNotFollowed) {
  TempDirectory dir;
  dir.Write("victim", "precious\n");
  ASSERT_EQ(symlink("victim", (dir.Dir() + "HST.TMP").c_str()), 0);
  TextOutput out("HST.TMP", TextOutput::Mode::kReplace);
  out.WriteLine("title");
  out.Close();
  EXPECT_EQ(dir.Read("victim"), "precious\n");
  EXPECT_EQ(dir.Read("HST.TMP"), "title\r\n");
  struct stat st;
  // lstat looks at the name itself; stat would follow a link and report a regular file even if the
  // link were still there.
  ASSERT_EQ(lstat((dir.Dir() + "HST.TMP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(TextReplace, NewFileGetsTheAskedPermissions) {
  TempDirectory dir;
  // The mask is fixed so the result does not depend on the user's setting, and it is put back
  // because it belongs to the whole process. A plain 0666 under 022 would give 0644, so 0600 shows
  // that the default is stricter.
  mode_t old = umask(022);
  TextOutput a("PRIVATE.TMP", TextOutput::Mode::kReplace);
  a.Close();
  TextOutput b("BOOK.TOC", TextOutput::Mode::kReplace, 0644);
  b.Close();
  umask(old);
  struct stat st;
  ASSERT_EQ(stat((dir.Dir() + "PRIVATE.TMP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir.Dir() + "BOOK.TOC").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(TextReplace, MissingDirectoryFailsBeforeAnythingIsWritten) {
  TempDirectory dir;
  try {
    TextOutput out("nodir/NOTES.TMP", TextOutput::Mode::kReplace);
    FAIL() << "no error";
  } catch (const RunError& e) {
    // The constructor itself must throw; reaching the line after it fails the test.
    EXPECT_EQ(e.Number(), 76);
  }
  EXPECT_TRUE(dir.Files().empty());
}

}  // namespace
}  // namespace host
