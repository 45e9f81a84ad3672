#include "host/file_tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace host {
namespace {

TEST(FileTree, OnlyWhatResolvesBelowATreeIsInsideIt) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  dir.Write("book/ZDT.TOC", "t");
  dir.Write("book/sub/PIC.PCX", "p");
  dir.Write("secret.txt", "s");
  dir.Write("bookish/x", "x");
  ASSERT_EQ(symlink((dir.Dir() + "secret.txt").c_str(), dir.Path("book/LINK.ZDX").c_str()), 0);
  ASSERT_EQ(symlink("sub", dir.Path("book/inner").c_str()), 0);
  ASSERT_EQ(symlink("..", dir.Path("book/up").c_str()), 0);
  const std::vector<std::string> trees = {RealDirectory(dir.Path("book"))};
  ASSERT_FALSE(trees[0].empty());
  EXPECT_EQ(trees[0].back(), '/');
  struct Case {
    std::string name;
    bool inside;
  } cases[] = {
      {"book/ZDT.TOC", true},
      {"book/zdt.toc", true},  // the resolver's letter case
      {"book/sub/PIC.PCX", true},
      {"book/inner/PIC.PCX", true},
      {"book/sub/../ZDT.TOC", true},
      {"book", true},
      {"book/../secret.txt", false},
      {"book/LINK.ZDX", false},
      {"book/up/secret.txt", false},
      {"bookish/x", false},  // a longer name is not a subdirectory
      {"book/MISSING.ZDX", false},
      {"/etc/passwd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvesInside(dir.Path(c.name), trees), c.inside) << c.name;
  EXPECT_FALSE(ResolvesInside(dir.Path("book/ZDT.TOC"), {}));
  EXPECT_EQ(RealDirectory(dir.Path("secret.txt")), "");
  EXPECT_EQ(RealDirectory(dir.Path("nowhere")), "");
  EXPECT_EQ(RealDirectory("/"), "/");
  // The directory a file's name puts it in, a DOS "\\" read as "/"; a link
  // standing for the file does not move it.
  EXPECT_EQ(RealDirectoryOf(dir.Path("book\\ZDT.TOC")), trees[0]);
  EXPECT_EQ(RealDirectoryOf(dir.Path("book/LINK.ZDX")), trees[0]);
  EXPECT_EQ(RealDirectoryOf(dir.Path("book/inner/X")), trees[0] + "sub/");
  EXPECT_EQ(RealDirectoryOf("/ZDT.TOC"), "/");
  EXPECT_TRUE(ResolvesInside("/etc/passwd", {"/"}));
}

// What the reader settles itself is only ever a regular file inside the
// trees, read whole; everything else is left to the check by name, so its
// answers are never other than ResolvesInside's.
TEST(FileTree, TheReaderReadsOnlyFilesInsideAndLeavesTheRestToTheCheckByName) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  dir.Write("book/A.ZDX", "alpha\r\n");
  dir.Write("book/EMPTY.ZDX", "");
  dir.Write("book/BIG.ZDX", std::string(100, 'b'));
  dir.Write("book/sub/B.ZDX", "beta");
  dir.Write("secret.txt", "s");
  dir.Write("outside/C.ZDX", "c");
  ASSERT_EQ(symlink((dir.Dir() + "secret.txt").c_str(), dir.Path("book/LINK.ZDX").c_str()), 0);
  ASSERT_EQ(symlink("A.ZDX", dir.Path("book/SAME.ZDX").c_str()), 0);
  ASSERT_EQ(symlink("sub", dir.Path("book/inner").c_str()), 0);
  ASSERT_EQ(symlink("..", dir.Path("book/up").c_str()), 0);
  ASSERT_EQ(symlink((dir.Dir() + "outside").c_str(), dir.Path("book/away").c_str()), 0);
  ASSERT_EQ(symlink((dir.Dir() + "book/A.ZDX").c_str(), dir.Path("outside/BACK.ZDX").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.Path("book/FIFO.ZDX").c_str(), 0600), 0);
  using Outcome = TreeFileReader::Outcome;
  struct Case {
    std::string name;
    Outcome outcome;
    std::string bytes;
  } cases[] = {
      {"book/A.ZDX", Outcome::kRead, "alpha\r\n"},
      {"book/EMPTY.ZDX", Outcome::kRead, ""},
      {"book/BIG.ZDX", Outcome::kTooLarge, ""},
      {"book/sub/B.ZDX", Outcome::kRead, "beta"},
      {"book/inner/B.ZDX", Outcome::kRead, "beta"},  // a link to a directory inside
      {"book/sub/../A.ZDX", Outcome::kRead, "alpha\r\n"},
      {"book/a.zdx", Outcome::kAskByName, ""},  // the resolver's letter case
      {"book/LINK.ZDX", Outcome::kAskByName, ""},
      {"book/SAME.ZDX", Outcome::kAskByName, ""},
      {"book/up/secret.txt", Outcome::kAskByName, ""},
      {"book/../secret.txt", Outcome::kAskByName, ""},
      {"book/away/C.ZDX", Outcome::kAskByName, ""},
      {"book/away/BACK.ZDX", Outcome::kAskByName, ""},
      {"book/FIFO.ZDX", Outcome::kAskByName, ""},
      {"book/sub", Outcome::kAskByName, ""},
      {"book/sub/", Outcome::kAskByName, ""},
      {"book/MISSING.ZDX", Outcome::kAskByName, ""},
      {"book/NOWHERE/X.ZDX", Outcome::kAskByName, ""},
  };
  TreeFileReader reader({RealDirectory(dir.Path("book"))}, 99);
  for (int round = 0; round < 2; ++round) {  // the second from the directories held
    for (const Case& c : cases) {
      std::string bytes = "left";
      EXPECT_EQ(reader.Read(dir.Path(c.name), bytes), c.outcome) << c.name;
      if (c.outcome == Outcome::kRead) {
        EXPECT_EQ(bytes, c.bytes) << c.name;
      }
      // Whatever it settles, the check by name agrees with.
      if (c.outcome != Outcome::kAskByName) {
        EXPECT_TRUE(ResolvesInside(dir.Path(c.name), {RealDirectory(dir.Path("book"))})) << c.name;
      }
    }
  }
  // With no tree, nothing is settled.
  TreeFileReader none({}, 99);
  std::string bytes;
  EXPECT_EQ(none.Read(dir.Path("book/A.ZDX"), bytes), Outcome::kAskByName);
}

}  // namespace
}  // namespace host
