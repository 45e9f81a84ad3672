// Work files opened as the user's own: nothing planted under their names is
// followed or touched, and a failed append is taken back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "host/files.h"
#include "host/run_error.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace host {
namespace {

using test_support::TempDirectory;

// Turns a thrown RunError into its number, so that a refusal can be compared like a value. An
// exception of another type passes through and fails the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.Number();
  }
  // Zero stands for success.
  return 0;
}

// Every way of opening a work file, on the name given.
const std::pair<const char*, std::function<void(const std::string&)>> kOpens[] = {
    {"append",
     [](const std::string& n) {
       TextOutput out(n, TextOutput::Mode::kAppend, 0600, Access::kOwnFile);
       out.WriteLine("entry");
       // Needed for the entry to stay: without Close the destructor takes it back.
       out.Close();
     }},
    {"create",
     [](const std::string& n) {
       TextOutput out(n, TextOutput::Mode::kCreate, 0600, Access::kOwnFile);
       out.Close();
     }},
    {"replace",
     [](const std::string& n) {
       TextOutput out(n, TextOutput::Mode::kReplace, 0600, Access::kOwnFile);
       out.WriteLine("new");
       out.Close();
     }},
    {"read", [](const std::string& n) { TextInput in(n, Access::kOwnFile); }},
};

TEST(OwnFile, ALinkAFifoOrAnotherUsersFileIsRefusedAndLeftAsItWas) {
  TempDirectory dir;
  dir.Write("precious", "keep\n");
  const std::string name = dir.Path("{ZDT}BKM.TMP");
  ASSERT_EQ(symlink(dir.Path("precious").c_str(), name.c_str()), 0);
  for (const auto& [what, open] : kOpens) {
    // The init capture gives open a name of its own, because a C++17 lambda cannot capture a
    // structured binding.
    EXPECT_EQ(ErrorOf([&open = open, &name] { open(name); }), err::kPermissionDenied) << what;
    EXPECT_EQ(dir.Read("precious"), "keep\n") << what;
    struct stat st;
    // lstat looks at the link itself. stat would report the target's type and hide that the link
    // had been replaced.
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << what;
  }
  EXPECT_FALSE(IsOwnRegularFile(name));
  unlink(name.c_str());
  // A FIFO would make an open wait for a writer or a reader.
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  // Which error comes back is left open. Getting here at all shows that no open waited for the
  // other end.
  for (const auto& [what, open] : kOpens) EXPECT_NE(ErrorOf([&open = open, &name] { open(name); }), 0) << what;
  unlink(name.c_str());
  // Giving a file to another user takes root, so an ordinary run skips this part.
  if (geteuid() == 0) {
    dir.Write("{ZDT}BKM.TMP", "theirs\n");
    ASSERT_EQ(chown(name.c_str(), 4321, 4321), 0);
    for (const auto& [what, open] : kOpens)
      EXPECT_EQ(ErrorOf([&open = open, &name] { open(name); }), err::kPermissionDenied) << what;
    EXPECT_EQ(dir.Read("{ZDT}BKM.TMP"), "theirs\n");
    EXPECT_FALSE(IsOwnRegularFile(name));
    unlink(name.c_str());
  }
  // The planted names are unlinked by now, so an extra name would be something that a refused open
  // left behind.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"precious"}));
}

TEST(OwnFile, ANewFileIsPrivateAndAnOwnFileIsWrittenAsAnyOther) {
  TempDirectory dir;
  const std::string name = dir.Path("{ZDT}HST.TMP");
  // The first append creates the file, the second must add to it.
  kOpens[0].second(name);
  kOpens[0].second(name);
  EXPECT_EQ(dir.Read("{ZDT}HST.TMP"), "entry\r\nentry\r\n");
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(IsOwnRegularFile(name));
  kOpens[1].second(name);  // create truncates
  EXPECT_EQ(dir.Read("{ZDT}HST.TMP"), "");
  // The second argument counts only for a missing file; an existing one answers with its own 0600.
  EXPECT_EQ(PermissionsOf(name, 0644), 0600u);
  EXPECT_EQ(PermissionsOf(dir.Path("missing"), 0644), 0644u);
}

// Only a successful Close makes an append last. Otherwise the file must return to its earlier
// content.
TEST(OwnFile, AnAppendThatFailsOrIsAbandonedIsTakenBack) {
  TempDirectory dir;
  const std::string name = dir.Path("{ZDT}BKM.TMP");
  dir.Write("{ZDT}BKM.TMP", "first\r\n");
  {
    TextOutput out(name, TextOutput::Mode::kAppend, 0600, Access::kOwnFile);
    out.WriteLine("half written");
  }
  EXPECT_EQ(dir.Read("{ZDT}BKM.TMP"), "first\r\n");
  // A full disk: the file may not grow past 12 bytes.
  {
    // The file already holds 7 bytes and the new line needs 14, so at most 5 of them fit and must
    // be cut off again.
    test_support::ScopedFileSizeLimit full(12);
    TextOutput out(name, TextOutput::Mode::kAppend, 0600, Access::kOwnFile);
    out.WriteLine("second entry");
    // WriteLine stands outside ErrorOf, so the full disk has to show in Close and not before.
    EXPECT_EQ(ErrorOf([&] { out.Close(); }), err::kDiskFull);
  }
  EXPECT_EQ(dir.Read("{ZDT}BKM.TMP"), "first\r\n");
}

}  // namespace
}  // namespace host
