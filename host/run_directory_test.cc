/*
 * Checks the directory rules against a real file system: what is refused, where files go, and what
 * a clean-up removes or leaves. The file cases are built in a TempDirectory, and environment
 * variables are set through ScopedEnv objects. An ended run is played in two ways, by a forked
 * child that leaves through _exit and by Keep. Cases with another user's directory need chown, so
 * they run only as root.
 */
#include "host/run_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnv;
using test_support::TempDirectory;

// The sticky bit is masked out. A failed stat gives 0, which no mode expected here equals, so a
// missing directory fails the comparison.
unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(StateDirectory, FollowsTheBaseDirectoryRules) {
  // A null xdg stands for an unset variable. The empty and the relative value both have to fall
  // through to HOME, and a trailing slash must not be doubled.
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/state", "/home/u", "/state/zdk/"},
      {"/state/", "/home/u", "/state/zdk/"},
      {nullptr, "/home/u", "/home/u/.local/state/zdk/"},
      {"", "/home/u/", "/home/u/.local/state/zdk/"},
      {"relative", "/home/u", "/home/u/.local/state/zdk/"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_STATE_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(StateDirectory("zdk"), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(WorkDirectoryRefusal, TakesOnlyTheUsersOwnDirectoriesThatNoOneElseCanWrite) {
  TempDirectory dir(TempDirectory::kStay);
  struct Case {
    std::string name;
    unsigned mode;  // 0: as made
    std::string refusal;
  } cases[] = {
      {"private", 0700, ""},
      {"readable", 0755, ""},
      {"group", 0770, "others can write to it"},
      {"world", 0777, "others can write to it"},
      {"sticky", 01777, "others can write to it"},  // as /tmp
      {"missing", 0, ""},
  };
  for (const Case& c : cases) {
    if (c.mode != 0) {
      fs::create_directory(dir.Dir() + c.name);
      // The mode is set in a second step because the umask cuts the one used at creation: under
      // 022 a directory asked for with 0777 gets 0755, which would not be refused.
      fs::permissions(dir.Dir() + c.name, fs::perms(c.mode));
    }
    EXPECT_EQ(WorkDirectoryRefusal(dir.Dir() + c.name), c.refusal) << c.name;
  }
  // Through a link, what counts is where it leads.
  fs::create_directory_symlink(dir.Dir() + "world", dir.Dir() + "link");
  EXPECT_EQ(WorkDirectoryRefusal(dir.Dir() + "link/"), "others can write to it");
  dir.Write("file", "x");
  EXPECT_EQ(WorkDirectoryRefusal(dir.Dir() + "file"), "it is not a directory");
  if (geteuid() == 0) {
    // Another user's directory, private to them, and a link to it.
    fs::create_directory(dir.Dir() + "theirs");
    ASSERT_EQ(chown((dir.Dir() + "theirs").c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(dir.Dir() + "theirs", dir.Dir() + "to-theirs");
    // Just the 14 characters of fixed wording are compared: the rest is a name or number that
    // depends on the machine's password database.
    EXPECT_EQ(WorkDirectoryRefusal(dir.Dir() + "to-theirs").substr(0, 14), "it belongs to ");
  }
}

TEST(ScratchDirectoryFrom, TakesTheFirstVariableSetElseTmpAndFallsBackToTmp) {
  ScopedEnv a("ZDK_TEST_A", nullptr);
  ScopedEnv b("ZDK_TEST_B", "  /scratch ");
  EXPECT_EQ(ScratchDirectoryFrom({"ZDK_TEST_A", "ZDK_TEST_B"}), "/scratch");
  EXPECT_EQ(ScratchDirectoryFrom({"ZDK_TEST_A"}), "/tmp");
  EXPECT_EQ(ScratchFallback("/home/u/shared/"), "/tmp");
  EXPECT_EQ(ScratchFallback("/tmp/"), "");
}

TEST(ScratchDirectoryRefusal, TakesASharedDirectoryOnlyWithTheStickyBit) {
  TempDirectory dir(TempDirectory::kStay);
  struct Case {
    std::string name;
    unsigned mode;
    std::string refusal;
  } cases[] = {
      {"private", 0700, ""},
      {"world", 0777, "others can write to it"},
      {"group", 0770, "others can write to it"},
      {"sticky", 01777, ""},
  };
  for (const Case& c : cases) {
    fs::create_directory(dir.Dir() + c.name);
    fs::permissions(dir.Dir() + c.name, fs::perms(c.mode));
    EXPECT_EQ(ScratchDirectoryRefusal(dir.Dir() + c.name), c.refusal) << c.name;
  }
  // Rests on the machine's own /tmp being sticky and owned by root or by the user who runs the
  // test.
  EXPECT_EQ(ScratchDirectoryRefusal("/tmp"), "");
  if (geteuid() == 0) {
    // Sticky or not, a directory of a third user is theirs to watch.
    fs::create_directory(dir.Dir() + "theirs");
    fs::permissions(dir.Dir() + "theirs", fs::perms(01777));
    ASSERT_EQ(chown((dir.Dir() + "theirs").c_str(), 65534, 65534), 0);
    EXPECT_EQ(ScratchDirectoryRefusal(dir.Dir() + "theirs").substr(0, 14), "it belongs to ");
  }
}

TEST(MakePrivateDirectories, MakesTheMissingOnesWithMode0700) {
  TempDirectory dir(TempDirectory::kStay);
  ASSERT_TRUE(MakePrivateDirectories(dir.Dir() + "a/b/c/"));
  EXPECT_EQ(ModeOf(dir.Dir() + "a"), 0700u);
  EXPECT_EQ(ModeOf(dir.Dir() + "a/b/c"), 0700u);
  // One that is there is left as it is.
  fs::permissions(dir.Dir() + "a", fs::perms(0755));
  EXPECT_TRUE(MakePrivateDirectories(dir.Dir() + "a"));
  EXPECT_EQ(ModeOf(dir.Dir() + "a"), 0755u);
  dir.Write("file", "x");
  EXPECT_FALSE(MakePrivateDirectories(dir.Dir() + "file/sub"));
}

TEST(RunDirectory, IsFreshPrivateAndRemovedWithWhatItHolds) {
  TempDirectory dir(TempDirectory::kStay);
  std::string path;
  {
    RunDirectory run;
    ASSERT_TRUE(run.Create(dir.Dir(), "{ZDT}RUN."));
    path = run.Path();
    EXPECT_EQ(path.substr(0, dir.Dir().size() + 9), dir.Dir() + "{ZDT}RUN.");
    // The prefix has 9 characters, mkdtemp fills in 6, and the closing slash is 1.
    EXPECT_EQ(path.size(), dir.Dir().size() + 9 + 6 + 1);
    EXPECT_EQ(path.back(), '/');
    EXPECT_EQ(ModeOf(path), 0700u);
    RunDirectory other;
    ASSERT_TRUE(other.Create(dir.Dir(), "{ZDT}RUN."));
    EXPECT_NE(other.Path(), path);
    test_support::WriteFile(path + "{ZDT}HST.TMP", "history");
    // The link leads out of the run's directory: the clean-up must remove the link and leave that
    // file with its text.
    fs::create_symlink(dir.Dir() + "outside", path + "link");
    test_support::WriteFile(dir.Dir() + "outside", "kept");
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(test_support::ReadFile(dir.Dir() + "outside"), "kept");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"outside"}));
  RunDirectory none;
  EXPECT_FALSE(none.Create(dir.Dir() + "missing/", "{ZDT}RUN."));
  EXPECT_EQ(none.Path(), "");
}

TEST(RunDirectory, OnlyTheDirectoriesOfEndedRunsAreRemoved) {
  TempDirectory dir(TempDirectory::kStay);
  RunDirectory live;
  ASSERT_TRUE(live.Create(dir.Dir(), "{ZDT}RUN."));
  // A run in another process that ended without removing its directory.
  const pid_t child = fork();
  if (child == 0) {
    RunDirectory ended;
    // A failed expectation in the child would not reach the parent's test result, so failure
    // travels as exit status 1.
    if (!ended.Create(dir.Dir(), "{ZDT}RUN.")) _exit(1);
    test_support::WriteFile(ended.Path() + "{ZDT}NOT.TMP", "notes");
    _exit(0);  // no destructors: the directory stays, its lock goes
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // None of these three may go: {ZDT}OTHER and target lack the prefix, and the link has it but is
  // not itself a directory.
  fs::create_directory(dir.Dir() + "{ZDT}OTHER");
  fs::create_directory(dir.Dir() + "target");
  fs::create_directory_symlink(dir.Dir() + "target", dir.Dir() + "{ZDT}RUN.link00");
  ASSERT_EQ(dir.Files().size(), 5u);

  RunDirectory::RemoveAbandoned(dir.Dir(), "{ZDT}RUN.");
  // Path() ends in a slash, so parent_path cuts that off and filename then gives the directory's
  // own name.
  std::vector<std::string> expected = {"target", "{ZDT}OTHER", "{ZDT}RUN.link00",
                                       fs::path(live.Path()).parent_path().filename().string()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Files(), expected);
  EXPECT_TRUE(fs::is_directory(live.Path()));
}

TEST(RunDirectory, AKeptDirectoryIsSeenByTheNextRunThenRemoved) {
  TempDirectory dir(TempDirectory::kStay);
  std::string kept;
  {
    RunDirectory ended;
    ASSERT_TRUE(ended.Create(dir.Dir(), "{ZDT}RUN."));
    kept = ended.Path();
    test_support::WriteFile(kept + "{ZDT}NOT.TMP", "notes");
    ended.Keep();
    EXPECT_EQ(ended.Path(), "");
  }
  ASSERT_TRUE(fs::is_directory(kept));
  // Made with the same prefix before the clean-up, so the check of seen also shows that a held
  // directory is not handed to the callback.
  RunDirectory live;
  ASSERT_TRUE(live.Create(dir.Dir(), "{ZDT}RUN."));
  std::vector<std::string> seen;
  RunDirectory::RemoveAbandoned(dir.Dir(), "{ZDT}RUN.", [&](const std::string& path) {
    seen.push_back(path);
    // The callback has to run before the deletion, while the notes can still be read.
    EXPECT_TRUE(fs::exists(path + "{ZDT}NOT.TMP"));
  });
  EXPECT_EQ(seen, std::vector<std::string>{kept});
  EXPECT_FALSE(fs::exists(kept));
  EXPECT_TRUE(fs::is_directory(live.Path()));
}

TEST(DirectoryLock, IsExclusiveAndNeverWaitsForever) {
  TempDirectory dir(TempDirectory::kStay);
  {
    // Both locks are in one process and still conflict, because each constructor opens the
    // directory itself. The second therefore spends all its 200 tries, about two seconds, before
    // the check.
    DirectoryLock first(dir.Dir());
    EXPECT_TRUE(first.Held());
    // Another holder gives up after its bounded wait rather than hang.
    DirectoryLock second(dir.Dir());
    EXPECT_FALSE(second.Held());
  }
  DirectoryLock again(dir.Dir());
  EXPECT_TRUE(again.Held());
  DirectoryLock missing(dir.Dir() + "missing");
  EXPECT_FALSE(missing.Held());
}

}  // namespace
}  // namespace host
