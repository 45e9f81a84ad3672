#include "common/file_utils.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace common {
namespace {

namespace fs = std::filesystem;

// A fresh working directory and a PATH of the test's choosing.
class FileUtilsTest : public testing::Test {
 protected:
  void Make(const std::string& name) const { dir_.Write(name, "x"); }
  std::string Here() const { return dir_.Dir(); }
  test_support::TempDirectory dir_;
  test_support::ScopedEnv path_{"PATH", std::getenv("PATH")};  // as it was after each test
};

TEST_F(FileUtilsTest, TheHostHasNoDrivesAndTheDirectoryEndsInASlash) {
  EXPECT_EQ(CurrentDrive(), "");
  EXPECT_EQ(CurrentDirectory(), Here());
  fs::current_path("/");
  EXPECT_EQ(CurrentDirectory(), "/");
}

TEST_F(FileUtilsTest, FileExistsTrimsTheCallersName) {
  Make("ZDT.CFG");
  fs::create_directory("BOOK");
  struct Case {
    std::string name;
    int result;
    std::string trimmed;
  } cases[] = {
      {"   ZDT.CFG  ", 1, "ZDT.CFG"}, {"zdt.cfg", 1, "zdt.cfg"}, {" .\\ZDT.CFG", 1, ".\\ZDT.CFG"},
      {"BOOK", 0, "BOOK"},            {"MISSING ", 0, "MISSING"}, {"C:ZDT.CFG", 0, "C:ZDT.CFG"},
      {"   ", 0, ""},                 {"\tZDT.CFG", 0, "\tZDT.CFG"},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(FileExists(name), c.result) << c.name;
    EXPECT_EQ(name, c.trimmed) << c.name;
  }
}

TEST_F(FileUtilsTest, FindFileDirectoryTriesOwnDirectoryThenCurrentThenPath) {
  Make("sub/ONLYSUB.HLP");
  Make("ZDT.EXE");
  Make("tools/TOOL.EXE");
  Make("dos/DOSPROG.EXE");
  Make("last/LAST.EXE");
  std::string tools = Here() + "tools", dos = Here() + "dos", last = Here() + "last";
  setenv("PATH", ("/nonexistent:" + tools + "  ;" + dos + "/:" + last).c_str(), 1);
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"sub/ONLYSUB.HLP", "sub/"},
      {"SUB\\onlysub.hlp", "SUB\\"},  // the prefix as given
      {"ZDT.EXE", Here()},            // found in the current directory: reported in full
      {"elsewhere/ZDT.EXE", Here()},  // not in its own directory: on to the current one
      {"TOOL.EXE", tools + "/"},      // PATH element with trailing blanks, split at ":" and ";"
      {"DOSPROG.EXE", dos + "/"},     // an element already ending in "/"
      {"LAST.EXE", last + "/"},       // the element after the last separator
      {"NOWHERE.EXE", ""},
      {"C:\\ZDT.EXE", Here()},        // no drives: the file part is still found here
  };
  for (const auto& c : cases) EXPECT_EQ(FindFileDirectory(c.name), c.expected) << c.name;
  setenv("PATH", (tools + ";").c_str(), 1);
  EXPECT_EQ(FindFileDirectory("TOOL.EXE"), tools + "/");
  unsetenv("PATH");
  EXPECT_EQ(FindFileDirectory("TOOL.EXE"), "");
}

TEST(FileUtils, RelativeToDirectoryCutsThroughTheFirstOccurrence) {
  struct Case {
    const char* path;
    const char* directory;
    const char* expected;
  } cases[] = {
      {"C:\\BOOK\\PICS\\A.PCX", "c:\\book", "PICS\\A.PCX"},
      {"C:\\BOOK\\", "C:\\BOOK", ""},
      {"D:\\X.TXT", "C:\\BOOK", "D:\\X.TXT"},
      {"  /home/u/book/pics/a.pcx ", "/home/u/book/", "PICS/A.PCX"},
      {"/home/u/book/pics/a.pcx", "\\home\\u\\book", "PICS/A.PCX"},  // either separator
      {"/x/book/book/a", "book", "BOOK/A"},                          // anywhere in the path
      {"a.pcx", "/home/u/book", "A.PCX"},
  };
  for (const auto& c : cases) EXPECT_EQ(RelativeToDirectory(c.path, c.directory), c.expected) << c.path;
}

TEST(FileUtils, CountOccurrencesCountsOverlapsAndEveryPositionForEmpty) {
  struct Case {
    std::string text;
    std::string pattern;
    int count;
  } cases[] = {
      {"a\x11" "b\x11" "c\x11", "\x11", 3}, {"aaa", "aa", 2}, {"abc", "", 3},
      {"", "", 0},                           {"ab", "abc", 0}, {"abcabc", "ABC", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CountOccurrences(c.text, c.pattern), c.count) << c.text;
}

TEST_F(FileUtilsTest, DeleteFileTakesWildcardsAndIgnoresEveryError) {
  for (const char* n : {"t/{ZDT}HST.TMP", "t/{zdt}not.tmp", "t/ZDT.TOC", "t/KEEP.TMP", "twins/a.txt", "twins/A.TXT"})
    Make(n);
  fs::create_directory("t/{ZDT}DIR.TMP");
  DeleteFile("  T\\{ZDT}*.TMP ");
  EXPECT_FALSE(fs::exists("t/{ZDT}HST.TMP"));
  EXPECT_FALSE(fs::exists("t/{zdt}not.tmp"));
  EXPECT_TRUE(fs::exists("t/ZDT.TOC"));
  EXPECT_TRUE(fs::exists("t/KEEP.TMP"));
  EXPECT_TRUE(fs::exists("t/{ZDT}DIR.TMP"));
  DeleteFile("t/zdt.t?c");
  EXPECT_FALSE(fs::exists("t/ZDT.TOC"));
  // A plain name deletes the file the resolver picks, not its twin.
  DeleteFile("twins/A.TXT");
  EXPECT_FALSE(fs::exists("twins/A.TXT"));
  EXPECT_TRUE(fs::exists("twins/a.txt"));
  for (const char* n : {"t/NOTHING.*", "nodir/*.*", "nodir/X.TMP", "t/{ZDT}DIR.TMP", "", "C:\\X.TMP"})
    DeleteFile(n);  // nothing to delete, a directory, bad names: ignored
  EXPECT_TRUE(fs::exists("t/KEEP.TMP"));
  DeleteFile("t/*.*");
  EXPECT_TRUE(fs::is_empty("t/{ZDT}DIR.TMP"));
  EXPECT_EQ(std::distance(fs::directory_iterator("t"), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace common
