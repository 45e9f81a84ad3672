/*
 * Checks the errno mapping, first for values that ignore the path, then for ENOENT against real
 * directories, and last the exception that ThrowFromErrno builds.
 */
#include "host/run_error.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace host {
namespace {

TEST(RunError, ErrnoMapsToTheErrorTables) {
  struct Case {
    int errnoValue;
    int number;
  } cases[] = {
      {EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ENOSPC, 61}, {EIO, 57},   {EMFILE, 67},
      {ENFILE, 67}, {ENAMETOOLONG, 64},       {EISDIR, 75}, {ENOTDIR, 76}, {EEXIST, 58},
  };
  // No row is ENOENT, so "x" is never looked up; the streamed errno tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(RunErrorNumberFromErrno(c.errnoValue, "x"), c.number) << c.errnoValue;
}

TEST(RunError, MissingFileIs53AndMissingDirectoryIs76) {
  test_support::TempDirectory dir;  // the working directory too
  EXPECT_EQ(RunErrorNumberFromErrno(ENOENT, dir.Path("no-such-file")), 53);
  EXPECT_EQ(RunErrorNumberFromErrno(ENOENT, "no-such-file"), 53);
  // Here the parent itself is absent, which turns 53 into 76.
  EXPECT_EQ(RunErrorNumberFromErrno(ENOENT, dir.Path("no-such-dir/file")), 76);
  EXPECT_EQ(RunErrorNumberFromErrno(ENOENT, "no-such-dir/file"), 76);
  try {
    // ENOSPC maps without a stat, so "out" need not exist.
    ThrowFromErrno(ENOSPC, "out/BOOK.TOC");
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.Number(), 61);
    EXPECT_EQ(e.Detail(), "out/BOOK.TOC");
    EXPECT_STREQ(e.what(), "run-time error 61: out/BOOK.TOC");
  }
}

}  // namespace
}  // namespace host
