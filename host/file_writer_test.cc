#include "host/file_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "host/dos_names.h"
#include "host/files.h"
#include "host/run_error.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using test_support::TempDirectory;

unsigned Permissions(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(FileWriter, MakesEveryFileWithItsBytesAndTheResolverSeesThem) {
  TempDirectory dir;
  dir.Write("src/prog", "program bytes");
  chmod(dir.Path("src/prog").c_str(), 0755);
  fs::create_directory(dir.Path("book"));
  const mode_t old = umask(077);
  {
    FileWriter writer;
    for (int i = 0; i < 50; ++i) {
      std::string bytes(static_cast<size_t>(1000 * i), static_cast<char>('a' + i % 26));
      auto path = writer.CreateNewFile("book/M" + std::to_string(i) + ".ZDX", 0644, std::move(bytes));
      ASSERT_TRUE(path);
      EXPECT_EQ(*path, "book/M" + std::to_string(i) + ".ZDX");
    }
    ASSERT_TRUE(writer.CopyNewFile("book/PROG", 0644, "src/prog"));
    EXPECT_TRUE(writer.Settle().empty());
    // Taken names are seen at once, in any letter case.
    EXPECT_EQ(ResolveExisting("BOOK/m7.zdx"), std::optional<std::string>("book/M7.ZDX"));
  }
  umask(old);
  for (int i = 0; i < 50; ++i) {
    const std::string path = dir.Path("book/M" + std::to_string(i) + ".ZDX");
    EXPECT_EQ(ReadFileBytes(path), std::string(static_cast<size_t>(1000 * i), static_cast<char>('a' + i % 26)));
    EXPECT_EQ(Permissions(path), 0600u);
  }
  // A copy keeps the execute bits as the file layer's copy does: all of
  // them, whatever the umask.
  EXPECT_EQ(ReadFileBytes(dir.Path("book/PROG")), "program bytes");
  EXPECT_EQ(Permissions(dir.Path("book/PROG")), 0711u);
}

TEST(FileWriter, ATakenNameIsNotHandedOverAndItsBytesStay) {
  TempDirectory dir;
  dir.Write("book/zdt.toc", "old");
  fs::create_directory(dir.Path("book/SUB"));
  FileWriter writer;
  for (const std::string name : {"book/ZDT.TOC", "book/sub"}) {
    std::string bytes = "new";
    EXPECT_FALSE(writer.CreateNewFile(name, 0644, std::move(bytes))) << name;
    EXPECT_EQ(bytes, "new");  // NOLINT(bugprone-use-after-move): what the test is about
  }
  // A name handed over is taken at once, as a file made at once would be.
  ASSERT_TRUE(writer.CreateNewFile("book/ZDT", 0644, std::string("an included file")));
  EXPECT_FALSE(writer.CreateNewFile("book/zdt", 0644, std::string("the reader")));
  EXPECT_THROW(writer.CreateNewFile("nowhere/X.ZDX", 0644, std::string("x")), RunError);
  EXPECT_THROW(writer.CopyNewFile("book/NEW", 0644, "missing"), RunError);
  EXPECT_TRUE(writer.Settle().empty());
  EXPECT_EQ(dir.Read("book/zdt.toc"), "old");
  EXPECT_EQ(dir.Read("book/ZDT"), "an included file");
  EXPECT_FALSE(fs::exists(dir.Path("book/NEW")));
}

TEST(FileWriter, AFileThatAppearsAfterTheHandOverIsNeverTouched) {
  TempDirectory dir;
  fs::create_directory(dir.Path("book"));
  FileWriter writer;
  // The second hand-over of one name finds it free or taken, depending on
  // whether the writer made the first yet.  Taken, it is not handed over;
  // free, the two are made by the writer's threads in either order, and the
  // one that comes second is refused: neither overwrites the other.
  ASSERT_TRUE(writer.CreateNewFile("book/A", 0644, std::string("first")));
  auto second = writer.CreateNewFile("book/A", 0644, std::string("second"));
  const std::vector<FileWriter::Failure> failures = writer.Settle();
  const std::string made = dir.Read("book/A");
  if (second) {
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error, EEXIST);
    EXPECT_EQ(failures[0].path, "book/A");
    EXPECT_TRUE((made == "first" && failures[0].bytes == "second") ||
                (made == "second" && failures[0].bytes == "first"))
        << made << " / " << failures[0].bytes;
  } else {
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(made, "first");
  }
}

TEST(FileWriter, AFileThatCannotBeWrittenIsRemovedAndReported) {
  TempDirectory dir;
  fs::create_directory(dir.Path("book"));
  std::vector<FileWriter::Failure> failures;
  {
    test_support::FileSizeLimit limit(4096);  // a write beyond fails as on a full disk
    FileWriter writer;
    ASSERT_TRUE(writer.CreateNewFile("book/SMALL", 0644, std::string(100, 's')));
    ASSERT_TRUE(writer.CreateNewFile("book/LARGE", 0644, std::string(10000, 'l')));
    failures = writer.Settle();
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].path, "book/LARGE");
  EXPECT_EQ(failures[0].error, EFBIG);
  EXPECT_EQ(failures[0].bytes, std::string(10000, 'l'));
  EXPECT_EQ(dir.Read("book/SMALL"), std::string(100, 's'));
  EXPECT_FALSE(fs::exists(dir.Path("book/LARGE")));
  EXPECT_FALSE(ResolveExisting("book/large"));
}

TEST(FileWriter, ReplacesABookWholeBesideTheOldOne) {
  // A rebuild's way: each new file goes to a temporary name beside the old
  // one, made by the writer; the two are swapped once all are made, and the
  // old ones removed by the writer.
  TempDirectory dir;
  for (int i = 0; i < 20; ++i) dir.Write("book/M" + std::to_string(i), "old " + std::to_string(i));
  fs::create_directory(dir.Path("book/DIR"));
  std::vector<std::string> temporaries;
  {
    FileWriter writer;
    for (int i = 0; i < 20; ++i) {
      temporaries.push_back(TemporaryNameBeside(dir.Path("book/M" + std::to_string(i))));
      EXPECT_EQ(temporaries.back().rfind(dir.Path("book/.M" + std::to_string(i) + "."), 0), 0u) << temporaries.back();
      writer.CreateFileAt(temporaries.back(), 0644, "new " + std::to_string(i));
    }
    ASSERT_TRUE(writer.Settle().empty());
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(dir.Read("book/M" + std::to_string(i)), "old " + std::to_string(i));
      ASSERT_TRUE(ReplaceFile(temporaries[i], dir.Path("book/M" + std::to_string(i))));
      EXPECT_EQ(ReadFileBytes(temporaries[i]), "old " + std::to_string(i));  // swapped out
      writer.RemoveFileAt(temporaries[i]);
    }
    // Nothing to swap with: a plain rename; a directory under the name
    // stops it as a rename does, the directory staying where it is.
    const std::string alone = TemporaryNameBeside(dir.Path("book/NEW"));
    writer.CreateFileAt(alone, 0644, "new file");
    const std::string onDir = TemporaryNameBeside(dir.Path("book/DIR"));
    writer.CreateFileAt(onDir, 0644, "not a directory");
    ASSERT_TRUE(writer.Settle().empty());
    EXPECT_FALSE(ReplaceFile(alone, dir.Path("book/NEW")));
    EXPECT_THROW(ReplaceFile(onDir, dir.Path("book/DIR")), RunError);
    EXPECT_TRUE(fs::is_directory(dir.Path("book/DIR")));
    writer.RemoveFileAt(onDir);
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(dir.Read("book/M" + std::to_string(i)), "new " + std::to_string(i));
  EXPECT_EQ(dir.Read("book/NEW"), "new file");
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.Path("book"))) {
    ++entries;
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
  EXPECT_EQ(entries, 22u);
  // The resolver's listing saw every change.
  EXPECT_FALSE(ResolveExisting(temporaries[0]));
  EXPECT_EQ(ResolveExisting(dir.Path("book/new")), std::optional<std::string>(dir.Path("book/NEW")));
}

}  // namespace
}  // namespace host
