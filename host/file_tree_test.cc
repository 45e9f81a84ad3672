#include "host/file_tree.h"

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

}  // namespace
}  // namespace host
