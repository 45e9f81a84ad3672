#include "host/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>

#include "host/run_error.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

TEST(UserFiles, TildeIsTheHomeDirectoryOnlyAsAWholeFirstComponent) {
  test_support::ScopedEnv home("HOME", "/home/ann");
  EXPECT_EQ(ExpandHome("~"), "/home/ann");
  EXPECT_EQ(ExpandHome("~/notes.txt"), "/home/ann/notes.txt");
  EXPECT_EQ(ExpandHome("~bob/x"), "~bob/x");
  EXPECT_EQ(ExpandHome("a~/x"), "a~/x");
  EXPECT_EQ(ExpandHome("/tmp/~"), "/tmp/~");
}

// C, POSIX and UTF-8 locales all get UTF-8: a text written under LANG=C is
// not cut down to ASCII.
TEST(UserFiles, AsciiAndUtf8LocalesKeepUtf8) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    EXPECT_EQ(ToLocaleEncoding("Café ╔═╗"), "Café ╔═╗") << locale;
  }
  (void)std::setlocale(LC_ALL, before.c_str());
}

TEST(UserFiles, ALinkChainLeadsToItsLastTargetAndTheTextReplacesOnlyThat) {
  test_support::TempDirectory dir;
  ASSERT_EQ(mkdir(dir.Path("d").c_str(), 0700), 0);
  ASSERT_EQ(symlink("d/b", dir.Path("a").c_str()), 0);
  ASSERT_EQ(symlink("real", dir.Path("d/b").c_str()), 0);
  EXPECT_EQ(LinkTargetOf(dir.Path("a")), dir.Path("d/real"));
  // The target is missing: it is made, the links stay.
  WriteUserFile(dir.Path("a"), "text\n");
  EXPECT_EQ(dir.Read("d/real"), "text\n");
  struct stat st {};
  ASSERT_EQ(lstat(dir.Path("a").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // A loop is no target: written as the name itself would be, it fails.
  ASSERT_EQ(symlink("loop2", dir.Path("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", dir.Path("loop2").c_str()), 0);
  EXPECT_EQ(LinkTargetOf(dir.Path("loop1")), dir.Path("loop1"));
  // A directory is refused and left as it is.
  EXPECT_THROW(WriteUserFile(dir.Path("d"), "x"), RunError);
  EXPECT_TRUE(UserFileExists(dir.Path("d")));
  EXPECT_FALSE(UserFileExists(dir.Path("none")));
}

}  // namespace
}  // namespace host
