/*
 * Exercises exchange, link following, tree removal and marker files on a real file system, with a
 * TempDirectory of its own for each test. The directory tests build a small tree, call the
 * function and then look at names, contents or identities. The marker tests go further: a file
 * size limit forces a failed write, and forked children play the other processes that ask for the
 * lock or die holding it.
 */
#include "host/directory_swap.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(DirectorySwap, ExchangeSwapsTwoDirectoriesAndKeepsTheirIdentities) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  dir.Write("old/A", "old");
  dir.Write("new/B", "new");
  const FileIdentity oldId = IdentityOf(dir.Path("old")), newId = IdentityOf(dir.Path("new"));
  ASSERT_TRUE(oldId.known && newId.known);
  EXPECT_FALSE(oldId == newId);
  // False means that nothing was changed, so the checks below cannot hold on such a file system
  // and the test is skipped.
  if (!ExchangePaths(dir.Path("new"), dir.Path("old"))) GTEST_SKIP() << "no RENAME_EXCHANGE here";
  EXPECT_EQ(dir.Read("old/B"), "new");
  EXPECT_EQ(dir.Read("new/A"), "old");
  // The inode goes with the directory, not with the name: old now names what new named before.
  EXPECT_TRUE(IdentityOf(dir.Path("old")) == newId);
  EXPECT_TRUE(IdentityOf(dir.Path("new")) == oldId);
  // Nothing to exchange with is an error, not "cannot".
  EXPECT_ANY_THROW(ExchangePaths(dir.Path("new"), dir.Path("missing")));
  EXPECT_FALSE(IdentityOf(dir.Path("missing")).known);
  // Equality needs known on both sides, so two missing paths are never the same file, whatever
  // their device and inode fields hold.
  EXPECT_FALSE(IdentityOf(dir.Path("missing")) == IdentityOf(dir.Path("missing")));
}

TEST(DirectorySwap, FollowsLinksAtTheEndOnlyDanglingOnesToo) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  fs::create_directories(dir.Path("real/book"));
  fs::create_directory_symlink("real/book", dir.Path("link"));
  fs::create_directory_symlink(dir.Path("link"), dir.Path("link2"));
  // The relative target counts from the link's own directory, so the expected result is
  // real/nowhere, not nowhere beside real.
  fs::create_directory_symlink("nowhere", dir.Path("real/dangling"));
  struct Case {
    std::string given, followed;
  } cases[] = {
      {dir.Path("link2"), dir.Path("real/book")},
      {dir.Path("link/"), dir.Path("real/book")},  // a trailing slash
      {dir.Path("real/dangling"), dir.Path("real/nowhere")},
      {dir.Path("real"), dir.Path("real")},
      {dir.Path("none"), dir.Path("none")},
  };
  for (const Case& c : cases) EXPECT_EQ(FollowFinalLinks(c.given), c.followed) << c.given;
  // A link to itself would be followed for ever without the limit on the number of links.
  fs::create_directory_symlink("loop", dir.Path("loop"));
  EXPECT_EQ(FollowFinalLinks(dir.Path("loop")), dir.Path("loop"));  // ends, whatever it gives
}

TEST(DirectorySwap, RemovesATreeWithoutFollowingLinks) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  dir.Write("keep/precious", "mine");
  dir.Write("tree/a/b/c", "x");
  dir.Write("tree/file", "y");
  // The link leads out of the tree; a removal that followed it would delete keep/precious.
  fs::create_directory_symlink(dir.Path("keep"), dir.Path("tree/a/link"));
  EXPECT_TRUE(RemoveTree(dir.Path("tree")));
  EXPECT_FALSE(PathExists(dir.Path("tree")));
  EXPECT_EQ(dir.Read("keep/precious"), "mine");
  EXPECT_TRUE(RemoveTree(dir.Path("tree")));  // nothing there: nothing left
  EXPECT_EQ(ListDirectory(dir.Path("keep")), std::vector<std::string>{"precious"});
}

// Far deeper than any book, each level with a file and a sibling
// directory beside the way down.
TEST(DirectorySwap, RemovesADeepTree) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  std::string path = "tree";
  for (int level = 0; level < 300; ++level) {
    path += "/d";
    dir.Write(path + "/file", "x");
    dir.Write(path + "/side/file", "y");
  }
  EXPECT_TRUE(RemoveTree(dir.Path("tree")));
  EXPECT_FALSE(PathExists(dir.Path("tree")));
}

// A marker that cannot be written (a full disk) is not left half made, and
// errno tells it from another process's marker.
TEST(DirectorySwap, AMarkerThatCannotBeWrittenIsRemovedAndSaysWhy) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  const std::string path = dir.Path("MARK");
  {
    test_support::FileSizeLimit limit(4);
    // Cleared first, so that an errno left by an earlier call cannot pass the check below.
    errno = 0;
    EXPECT_FALSE(HeldMarker().Create(path, "a text longer than the limit\n"));
    // A write cut short reads as a full disk.
    EXPECT_TRUE(errno == EFBIG || errno == ENOSPC) << errno;
  }
  EXPECT_FALSE(PathExists(path));
  HeldMarker mine;
  ASSERT_TRUE(mine.Create(path, "first\n"));
  EXPECT_FALSE(HeldMarker().Create(path, "again\n"));
  EXPECT_EQ(errno, EEXIST);
}

TEST(DirectorySwap, AMarkerIsHeldUntilItsOwnerEndsHoweverItEnds) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  const std::string path = dir.Path("MARK");
  HeldMarker mine;
  ASSERT_TRUE(mine.Create(path, "first\n"));
  EXPECT_FALSE(HeldMarker().Create(path, "again\n"));  // exists already
  ASSERT_TRUE(mine.Append("second\n"));
  EXPECT_EQ(mine.Text(), "first\nsecond\n");
  // Another process cannot take it while it is held; once its holder is
  // gone (here killed), it can.
  auto takeInChild = [&] {
    // The child leaves by _exit, so no destructor of the parent's objects (mine, the temporary
    // directory) runs in it. Its answer travels as the exit status: 0 for kTaken, 1 for
    // kHeldByAnother, 2 for kMissing. A lock it took ends with it, so a later attempt finds the
    // marker free again.
    const pid_t child = fork();
    if (child == 0) {
      HeldMarker other;
      _exit(static_cast<int>(other.TakeOver(path)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<HeldMarker::Take>(WEXITSTATUS(status));
  };
  EXPECT_EQ(takeInChild(), HeldMarker::Take::kHeldByAnother);
  // Released before the fork: otherwise the holder would find the lock taken, and this process
  // would still hold it after the holder was killed.
  mine.Release();
  const pid_t holder = fork();
  if (holder == 0) {
    HeldMarker held;
    held.TakeOver(path);
    pause();
    _exit(0);
  }
  // Gives the holder time to take the lock before the next child asks for it.
  usleep(100000);
  EXPECT_EQ(takeInChild(), HeldMarker::Take::kHeldByAnother);
  kill(holder, SIGKILL);
  // Waits until the killed holder is really gone, and its lock with it, before asking again.
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(takeInChild(), HeldMarker::Take::kTaken);
  HeldMarker later;
  EXPECT_EQ(later.TakeOver(dir.Path("none")), HeldMarker::Take::kMissing);
  EXPECT_EQ(later.TakeOver(path), HeldMarker::Take::kTaken);
  EXPECT_EQ(later.Text(), "first\nsecond\n");
}

}  // namespace
}  // namespace host
