#include "tools/zdkhelp/help_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/run_error.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace zdkhelp {
namespace {

// The link mark, as the module holds it.
const std::string L(1, '\x11');

TEST(HelpModule, LinksIntoTheModuleLeadIntoTheHelpBook) {
  struct Case {
    std::string line, expected;
  } cases[] = {
      {L + "HLP00000.ZDX,12\x16Keys\x10", L + "ZDT.HLP,12\x16Keys\x10"},
      // Every link of a line, also side by side.
      {"a " + L + "HLP00000.ZDX,1\x16x\x10" + L + "HLP00000.ZDX,2\x16y\x10 b",
       "a " + L + "ZDT.HLP,1\x16x\x10" + L + "ZDT.HLP,2\x16y\x10 b"},
      // A link into another file, the name in plain text, or the name
      // without its comma stay.
      {L + "OTHER.ZDX,3\x16z\x10", L + "OTHER.ZDX,3\x16z\x10"},
      {"See HLP00000.ZDX, the module", "See HLP00000.ZDX, the module"},
      {L + "HLP00000.ZDXX,3", L + "HLP00000.ZDXX,3"},
      {"", ""},
  };
  for (Case& c : cases) {
    LeadLinksInto(c.line, "HLP00000.ZDX", "ZDT.HLP");
    EXPECT_EQ(c.line, c.expected);
  }
}

// A new name that holds the old one is not renamed again (nor forever).
TEST(HelpModule, ANewNameHoldingTheOldOneIsNotRenamedAgain) {
  std::string line = L + "A," + L + "A,";
  LeadLinksInto(line, "A", "A," + L + "A");
  EXPECT_EQ(line, L + "A," + L + "A," + L + "A," + L + "A,");
}

TEST(HelpModule, TheHelpBookIsNamedByTheLastPartOfItsPath) {
  EXPECT_EQ(HelpBookName("ZDT.HLP"), "ZDT.HLP");
  EXPECT_EQ(HelpBookName("build/bin/ZDT.HLP"), "ZDT.HLP");
  EXPECT_EQ(HelpBookName("C:\\KIT\\ZDT.HLP"), "ZDT.HLP");
}

TEST(HelpModule, CopiesEveryByteAndLineEndWithTheLinksLed) {
  test_support::TempDirectory dir;
  dir.Write("HLP00000.ZDX", "\x1bTHelp\r\n" + L + "HLP00000.ZDX,2\x16Next\x10\r\n\xB3 box \xB3\r\n\r\n");
  CopyHelpModule(dir.Path("HLP00000.ZDX"), "HLP00000.ZDX", dir.Path("ZDT.HLP"));
  EXPECT_EQ(dir.Read("ZDT.HLP"), "\x1bTHelp\r\n" + L + "ZDT.HLP,2\x16Next\x10\r\n\xB3 box \xB3\r\n\r\n");
}

// A module that cannot be read, or a help book that cannot be written whole
// (a full disk), leaves the help book as it was and nothing beside it.
TEST(HelpModule, AFailedCopyLeavesTheHelpBookAsItWas) {
  test_support::TempDirectory dir;
  dir.Write("ZDT.HLP", "old\r\n");
  dir.Write("HLP00000.ZDX", std::string(4096, 'x') + "\r\n");
  const std::vector<std::string> before = dir.Files();
  EXPECT_THROW(CopyHelpModule(dir.Path("MISSING.ZDX"), "MISSING.ZDX", dir.Path("ZDT.HLP")), host::RunError);
  {
    test_support::FileSizeLimit full(1024);
    EXPECT_THROW(CopyHelpModule(dir.Path("HLP00000.ZDX"), "HLP00000.ZDX", dir.Path("ZDT.HLP")), host::RunError);
  }
  EXPECT_EQ(dir.Read("ZDT.HLP"), "old\r\n");
  EXPECT_EQ(dir.Files(), before);
}

}  // namespace
}  // namespace zdkhelp
