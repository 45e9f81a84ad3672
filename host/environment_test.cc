#include "host/environment.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Environment, DirectoriesEndInASlash) {
  std::string program = ProgramDirectory();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(program + "host_test"));
  EXPECT_EQ(WorkingDirectory(), std::filesystem::current_path().string() + "/");
}

TEST(Environment, UnsetVariablesAreEmptyAndBackslashesStay) {
  unsetenv("ZDK_TEST_UNSET");
  EXPECT_EQ(GetEnvironment("ZDK_TEST_UNSET"), "");
  setenv("ZDK_TEST_SET", "C:\\TEMP", 1);
  EXPECT_EQ(GetEnvironment("ZDK_TEST_SET"), "C:\\TEMP");
  unsetenv("ZDK_TEST_SET");
  EXPECT_GT(AvailableMemory(), 0);
}

}  // namespace
}  // namespace host
