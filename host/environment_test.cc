/*
 * Checks the directory, variable and memory queries against the live test process.
 */
#include "host/environment.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

namespace host {
namespace {

TEST(Environment, DirectoriesEndInASlash) {
  std::string program = ProgramDirectory();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  // Looks for the test executable by its own name, so this holds only while the binary is called
  // host_test.
  EXPECT_TRUE(std::filesystem::exists(program + "host_test"));
  EXPECT_EQ(WorkingDirectory(), std::filesystem::current_path().string() + "/");
}

TEST(Environment, UnsetVariablesAreEmptyAndBackslashesStay) {
  test_support::ScopedEnv unset("ZDK_TEST_UNSET", nullptr);
  EXPECT_EQ(GetEnvironment("ZDK_TEST_UNSET"), "");
  test_support::ScopedEnv set("ZDK_TEST_SET", "C:\\TEMP");
  EXPECT_EQ(GetEnvironment("ZDK_TEST_SET"), "C:\\TEMP");
  // Only the sign is checked, since the amount differs between machines and moments.
  EXPECT_GT(AvailableMemory(), 0);
}

}  // namespace
}  // namespace host
