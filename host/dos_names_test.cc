/*
 * Checks name resolution against real files in a temporary working directory. The cases go from
 * looking up existing names, through choosing among names that differ only in case, to names for
 * files about to be created. The last test changes one directory step by step and asks again after
 * each change, so its statements depend on their order: an early look-up fills the cached listing
 * that the later ones must not find stale.
 */
#include "host/dos_names.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "host/files.h"
#include "host/run_error.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A fresh working directory, so that relative names resolve in it alone.
class ResolverTest : public testing::Test {
 protected:
  test_support::TempDirectory dir_;
};

TEST_F(ResolverTest, FindsEachComponentIgnoringCaseAndReadsBackslashes) {
  dir_.Write("out/book.toc", "x");
  struct Case {
    const char* name;
    const char* expected;  // "" = nothing
  } cases[] = {
      {"out/book.toc", "out/book.toc"},   {"OUT/BOOK.TOC", "out/book.toc"},
      {"Out\\Book.Toc", "out/book.toc"},  {".\\OUT\\BOOK.TOC", "./out/book.toc"},
      {"OUT/", "out/"},                   {"OUT/MISSING.TOC", ""},
      {"C:\\OUT\\BOOK.TOC", ""},          {"c:book.toc", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto got = ResolveExisting(c.name);
    // An empty optional is folded into "", so a name that resolves to nothing compares equal to
    // the table's empty entry.
    EXPECT_EQ(got.value_or(""), c.expected) << c.name;
  }
  EXPECT_EQ(ResolveExisting(dir_.Path("OUT/BOOK.TOC")).value_or(""), dir_.Path("out/book.toc"));
}

TEST_F(ResolverTest, PrefersTheExactNameThenTheFirstInByteOrder) {
  dir_.Write("zdt.cfg", "lower");
  dir_.Write("ZDT.CFG", "upper");
  dir_.Write("Zdt.cfg", "mixed");
  EXPECT_EQ(*ResolveExisting("zdt.cfg"), "zdt.cfg");
  EXPECT_EQ(*ResolveExisting("Zdt.cfg"), "Zdt.cfg");
  EXPECT_EQ(*ResolveExisting("zDT.CFG"), "ZDT.CFG");  // "ZDT.CFG" < "Zdt.cfg" < "zdt.cfg"
}

TEST_F(ResolverTest, OnTheWayToADeeperNameOnlyDirectoriesMatch) {
  dir_.Write("BOOK", "a file");
  dir_.Write("book/zdt.toc", "x");
  // BOOK sorts before book but is a file, so it is passed over while a deeper component follows.
  // As the last component, in the next check, either kind counts and BOOK wins.
  EXPECT_EQ(*ResolveExisting("Book/ZDT.TOC"), "book/zdt.toc");
  EXPECT_EQ(*ResolveExisting("Book"), "BOOK");
}

TEST_F(ResolverTest, ACreatedFileReplacesItsOtherCaseTwin) {
  dir_.Write("sub/readme.txt", "old contents");
  {
    TextOutput out("SUB\\README.TXT");
    out.WriteLine("new");
    out.Close();
  }
  EXPECT_EQ(dir_.Read("sub/readme.txt"), "new\r\n");
  EXPECT_FALSE(fs::exists("sub/README.TXT"));
  // A count of one shows that the old file was replaced and no second spelling was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator{}), 1);
  // Without a twin the name is taken as written.
  EXPECT_EQ(ResolveForCreate("SUB/NEW.TXT"), "sub/NEW.TXT");
}

TEST_F(ResolverTest, CreatingInAMissingDirectoryGives76) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"nodir/file.txt", err::kPathNotFound}, {"a/b/c.txt", err::kPathNotFound},
               {"", err::kBadFileName},                 {"C:\\FILE.TXT", err::kBadFileName}};
  for (const auto& c : cases) {
    try {
      ResolveForCreate(c.name);
      // Reached only when nothing was thrown; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.name << " resolved";
    } catch (const RunError& e) {
      EXPECT_EQ(e.Number(), c.number) << c.name;
    }
  }
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// The resolver keeps directory listings between look-ups; what this process
// creates, removes or renames, and what another process changes later, must
// still be seen.
TEST_F(ResolverTest, KeepsUpWithChangesToADirectoryItHasListed) {
  dir_.Write("book/ZDT.TOC", "x");
  EXPECT_FALSE(ResolveExisting("book/zdt.kyw"));  // lists book/
  { TextOutput out("book/ZDT.KYW"); out.Close(); }
  EXPECT_EQ(ResolveExisting("book/zdt.kyw"), "book/ZDT.KYW");
  // The source is found through its twin ZDT.KYW, while the target, having no twin, keeps the
  // capitals it is given.
  RenameFile("book/zdt.kyw", "book/ZDT.MFL");
  EXPECT_FALSE(ResolveExisting("book/zdt.kyw"));
  EXPECT_EQ(ResolveExisting("book/zdt.mfl"), "book/ZDT.MFL");
  RemoveFile("book/zdt.mfl");
  EXPECT_FALSE(ResolveExisting("book/zdt.mfl"));

  // The pause moves the directory's modification time past the cached one. A change within the
  // same clock tick could leave both equal, and the old listing would still be used.
  usleep(30000);  // another process, later
  dir_.Write("book/zdt00001.zdx", "x");
  EXPECT_EQ(ResolveForCreate("book/ZDT00001.ZDX"), "book/zdt00001.zdx");
  fs::remove("book/zdt00001.zdx");
  usleep(30000);
  // With the twin gone the name comes back as written, which shows that the removal was noticed
  // too.
  EXPECT_EQ(ResolveForCreate("book/ZDT00001.ZDX"), "book/ZDT00001.ZDX");
}

}  // namespace
}  // namespace host
