/*
 * Checks the path joining on plain strings, then the search order against real files in a
 * temporary directory.
 */
#include "common/kit_layout.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace common {
namespace {

TEST(KitDataDirectory, IsShareZdkBesideTheProgramsFolder) {
  // The rows include a programs' folder without its final slash, relative paths, a leading ".."
  // that must add up, and the root, which has no parent.
  const struct {
    const char* programDir;
    const char* data;
  } cases[] = {
      {"/usr/bin/", "/usr/share/zdk/"},
      {"/opt/kit/bin", "/opt/kit/share/zdk/"},
      {"bin/", "share/zdk/"},
      {"../bin/", "../share/zdk/"},
      {"../", "../../share/zdk/"},
      {"/", "/share/zdk/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KitDataDirectory(c.programDir), c.data) << c.programDir;
}

TEST(KitFileDirectory, PrefersTheProgramsFolderThenTheDataFolder) {
  test_support::TempDirectory dir;
  const std::string bin = dir.Dir() + "bin/", data = dir.Dir() + "share/zdk/";
  dir.Write("bin/zdt", "reader");
  dir.Write("share/zdk/ZDT.HLP", "help");
  // With zdt in both folders, only the search order decides the first expectation below.
  dir.Write("share/zdk/zdt", "another reader");
  EXPECT_EQ(KitFileDirectory(bin, "zdt"), bin);
  EXPECT_EQ(KitFileDirectory(bin, "ZDT.HLP"), data);
  // Found nowhere: the programs' folder, where the caller reports it missing.
  EXPECT_EQ(KitFileDirectory(bin, "ZDTPOP.HLP"), bin);
  EXPECT_EQ(KitFileDirectory("", "ZDT.HLP"), "");
}

}  // namespace
}  // namespace common
