// Builds that fail, and books that are rebuilt: the destination holds the
// previous book until a build is complete, and nothing of a build is left
// behind when it is not.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "builder/builder_test_support.h"
#include "tests/support/interrupted_run.h"
#include "tests/support/file_size_limit.h"

namespace builder::testing {
namespace {

namespace fs = std::filesystem;

// Every entry of a directory: its bytes, or "<dir>" / "<link> target".
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink())
      files[name] = "<link> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      files[name] = "<dir>";
    else
      files[name] = host::ReadFileBytes(e.path().string());
  }
  return files;
}

class RebuildTest : public BookTest {
 protected:
  // A book with two modules, a keyword and an included picture.
  std::vector<bookformat::ObjectRecord> GoodBook() {
    dir_.Write("pic.pcx", "picture bytes");
    return {Rec("#TITLE Good"), Rec("One", 1, 1),  Rec("first \x11two\x10", 0, 0, {2}),
            Rec("Two", 1, 2),   Rec("#KEYWORD k"), Rec("#INCLUDE " + dir_.Dir() + "pic.pcx", 0, 3)};
  }
  // Nothing of the builder's own is left in the work directory or the book.
  void ExpectNoTemporaries() {
    for (const std::string& dir : {dir_.Dir(), dest_})
      for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
  }
};

TEST_F(RebuildTest, RebuildGivesTheSameBytesAndBookFilesStayReadableByAll) {
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  const auto first = Snapshot(dest_);
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  EXPECT_EQ(Snapshot(dest_), first);
  struct stat st;
  ASSERT_EQ(stat((dest_ + "ZDT00001.ZDX").c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0644u & ~mask);
  ExpectNoTemporaries();
}

ino_t Inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(RebuildTest, FilesARebuildLeavesAsTheyWereAreNotReplaced) {
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  const ino_t one = Inode(dest_ + "ZDT00001.ZDX"), two = Inode(dest_ + "ZDT00002.ZDX");
  std::vector<bookformat::ObjectRecord> edited = GoodBook();
  edited[4] = Rec("#KEYWORD changed");  // in module 2
  edited.push_back(Rec("more text"));
  ASSERT_EQ(Build(edited), kExitDone);
  EXPECT_EQ(Inode(dest_ + "ZDT00001.ZDX"), one);
  EXPECT_NE(Inode(dest_ + "ZDT00002.ZDX"), two);
  EXPECT_EQ(File("ZDT00002.ZDX"), Crlf({"\x1bTTwo", "more text"}));
  ExpectNoTemporaries();
}

TEST_F(RebuildTest, TheLastOfTwoIncludeFilesOfOneNameWinsAlsoWhenItIsTheOldCopy) {
  dir_.Write("a/PIC.PCX", "first");
  dir_.Write("b/PIC.PCX", "second");
  std::vector<bookformat::ObjectRecord> recs{Rec("One", 1, 1), Rec("#INCLUDE " + dir_.Dir() + "a/PIC.PCX"),
                                             Rec("#INCLUDE " + dir_.Dir() + "b/PIC.PCX")};
  dir_.Write("book/PIC.PCX", "second");
  ASSERT_EQ(Build(recs), kExitDone);
  EXPECT_EQ(File("PIC.PCX"), "second");
  dir_.Write("book/PIC.PCX", "first");
  ASSERT_EQ(Build(recs), kExitDone);
  EXPECT_EQ(File("PIC.PCX"), "second");
}

TEST_F(RebuildTest, FailedRebuildLeavesThePreviousBookByteForByte) {
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  // Something that ends the new build after part of it is written: a
  // directory where its third module goes (a fault, as a full disk is), and
  // an #INCLUDE file that would replace the contents (a refusal).
  fs::create_directory(dest_ + "ZDT00003.ZDX");
  const auto before = Snapshot(dest_);
  std::vector<bookformat::ObjectRecord> longer = GoodBook();
  longer.push_back(Rec("Three", 1, 4));
  longer.push_back(Rec("third"));
  EXPECT_EQ(Build(longer), kExitCritical);
  EXPECT_NE(console_.text.find("Error:  9075 - 0 \n"), std::string::npos) << console_.text;
  EXPECT_EQ(Snapshot(dest_), before);
  ExpectNoTemporaries();

  dir_.Write("other/ZDT.TOC", "another book's contents");
  std::vector<bookformat::ObjectRecord> stranger = GoodBook();
  stranger.push_back(Rec("#INCLUDE " + dir_.Dir() + "other/ZDT.TOC"));
  EXPECT_EQ(Build(stranger), kExitRefused);
  EXPECT_EQ(Snapshot(dest_), before);
  ExpectNoTemporaries();
}

TEST_F(RebuildTest, AModuleThatCannotBeWrittenStopsAFreshBuildAndLeavesNothing) {
  // Module 2 is larger than the file size limit allows: its write fails as
  // on a full disk, after the files before it were handed to the writer.
  std::vector<bookformat::ObjectRecord> recs = GoodBook();
  recs.push_back(Rec("Big", 1, 4));
  for (int i = 0; i < 200; ++i) recs.push_back(Rec("line " + std::to_string(i) + std::string(80, 'x')));
  recs.push_back(Rec("After", 1, 5));
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", recs);
  int status;
  {
    test_support::FileSizeLimit limit(8192);
    status = BuildObject(dir_.Dir() + "BOOK.OBJ");
  }
  EXPECT_EQ(status, kExitCritical);
  EXPECT_NE(console_.text.find("Error:  9061 - 0 \n"), std::string::npos) << console_.text;
  EXPECT_TRUE(BookFiles().empty());
  ExpectNoTemporaries();
}

TEST_F(RebuildTest, AModuleThatCannotBeWrittenOverAnOldOneLeavesThePreviousBook) {
  // The new bytes of an old module go to a temporary beside it, made by the
  // writer: its failure stops the build as a failure to write the module
  // itself would, and takes nothing of the old book.
  std::vector<bookformat::ObjectRecord> recs = GoodBook();
  recs.push_back(Rec("Big", 1, 4));
  recs.push_back(Rec("small"));
  recs.push_back(Rec("After", 1, 5));
  ASSERT_EQ(Build(recs), kExitDone);
  const auto before = Snapshot(dest_);
  for (int i = 0; i < 200; ++i) recs.insert(recs.end() - 1, Rec("line " + std::to_string(i) + std::string(80, 'x')));
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", recs);
  int status;
  {
    test_support::FileSizeLimit limit(8192);
    status = BuildObject(dir_.Dir() + "BOOK.OBJ");
  }
  EXPECT_EQ(status, kExitCritical);
  EXPECT_NE(console_.text.find("Error:  9061 - 0 \n"), std::string::npos) << console_.text;
  EXPECT_EQ(Snapshot(dest_), before);
  ExpectNoTemporaries();
  // Without the limit every module is replaced, and the book is the one a
  // fresh build makes.
  ASSERT_EQ(BuildObject(dir_.Dir() + "BOOK.OBJ"), kExitDone);
  const auto rebuilt = Snapshot(dest_);
  ExpectNoTemporaries();
  fs::remove_all(dest_);
  fs::create_directory(dest_);
  ASSERT_EQ(BuildObject(dir_.Dir() + "BOOK.OBJ"), kExitDone);
  EXPECT_EQ(Snapshot(dest_), rebuilt);
}

// The build of a command file, stopped by Ctrl+C at its first step; its
// exit status.
int InterruptedBuild(const std::string& commandFile) {
  return test_support::ExitStatusOfInterruptedRun([&] {
    RecordingConsole console;
    return RunBuilder({commandFile}, console, /*catchInterrupts=*/true);
  });
}

TEST_F(RebuildTest, CtrlCStopsTheBuildAndLeavesTheDestinationAsItWas) {
  // A fresh build: nothing of it stays.
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", GoodBook());
  EXPECT_EQ(InterruptedBuild(CommandFile(dir_.Dir() + "BOOK.OBJ")), 128 + SIGINT);
  EXPECT_TRUE(BookFiles().empty());
  ExpectNoTemporaries();
  // A rebuild: the previous book, byte for byte.
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  const auto before = Snapshot(dest_);
  std::vector<bookformat::ObjectRecord> edited = GoodBook();
  edited[2] = Rec("changed \x11two\x10", 0, 0, {2});
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", edited);
  EXPECT_EQ(InterruptedBuild(CommandFile(dir_.Dir() + "BOOK.OBJ")), 128 + SIGINT);
  EXPECT_EQ(Snapshot(dest_), before);
  ExpectNoTemporaries();
}

TEST_F(RebuildTest, AnIncludeFileMayNotTakeTheNameOfAFileTheBuildWrites) {
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  const auto before = Snapshot(dest_);
  for (const std::string name : {"ZDT.TOC", "zdt00001.zdx", "ZDT00000.ZDX", "ZDT.KYW", "ZDT.MFL", "ZDT.CFG",
                                 "ZDT.BAT", "PACKING.LST", "ZDT.IDX"}) {
    SCOPED_TRACE(name);
    dir_.Write("other/" + name, "not this book's");
    std::vector<bookformat::ObjectRecord> recs = GoodBook();
    recs.push_back(Rec("#include " + dir_.Dir() + "other/" + name + " the picture"));
    console_ = RecordingConsole();
    EXPECT_EQ(Build(recs), kExitRefused);
    EXPECT_TRUE(console_.text.ends_with("\nError: #INCLUDE " + dir_.Dir() + "other/" + name +
                                        " would replace the book's own " + host::UCase(name) + "\n"))
        << console_.text;
    EXPECT_EQ(Snapshot(dest_), before);
  }
  // The same picture included twice is copied twice, as before.
  std::vector<bookformat::ObjectRecord> twice = GoodBook();
  twice.push_back(Rec("#INCLUDE " + dir_.Dir() + "pic.pcx", 0, 5));
  EXPECT_EQ(Build(twice), kExitDone);
  EXPECT_EQ(File("PIC.PCX"), "picture bytes");
}

TEST_F(RebuildTest, OnlyRegularFilesAreIncluded) {
  ASSERT_EQ(mkfifo(dir_.Path("PIPE.PCX").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir_.Path("ZERO.PCX").c_str()), 0);
  std::vector<bookformat::ObjectRecord> recs = GoodBook();
  recs.push_back(Rec("#INCLUDE " + dir_.Dir() + "PIPE.PCX"));
  recs.push_back(Rec("#INCLUDE " + dir_.Dir() + "ZERO.PCX"));
  ASSERT_EQ(Build(recs), kExitDone);
  EXPECT_NE(console_.messages.find("Warning: #INCLUDE file not found: " + dir_.Dir() + "PIPE.PCX\n"),
            std::string::npos);
  EXPECT_NE(console_.messages.find("Warning: #INCLUDE file not found: " + dir_.Dir() + "ZERO.PCX\n"),
            std::string::npos);
  EXPECT_FALSE(Exists("PIPE.PCX"));
  EXPECT_FALSE(Exists("ZERO.PCX"));
}

TEST_F(RebuildTest, ALinkStandingAsABookFileIsReplacedNotFollowed) {
  dir_.Write("victim", "precious");
  ASSERT_EQ(symlink((dir_.Dir() + "victim").c_str(), (dest_ + "ZDT00001.ZDX").c_str()), 0);
  ASSERT_EQ(symlink((dir_.Dir() + "victim").c_str(), (dest_ + "PACKING.LST").c_str()), 0);
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  EXPECT_EQ(dir_.Read("victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(dest_ + "ZDT00001.ZDX"));
  EXPECT_FALSE(fs::is_symlink(dest_ + "PACKING.LST"));
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTOne", "first " + Link("ZDT00002.ZDX,1", "two")}));
}

TEST_F(RebuildTest, WorkFilesFollowNoLinkPlantedUnderTheirNames) {
  dir_.Write("victim", "precious");
  ASSERT_EQ(symlink("victim", dir_.Path("{ZDK}.{X}").c_str()), 0);
  ASSERT_EQ(symlink("victim", dir_.Path("{ZDK}.{K}").c_str()), 0);
  ASSERT_EQ(Build(GoodBook()), kExitDone);
  EXPECT_EQ(dir_.Read("victim"), "precious");
  EXPECT_TRUE(fs::is_symlink(dir_.Path("{ZDK}.{X}")));
  EXPECT_TRUE(fs::is_symlink(dir_.Path("{ZDK}.{K}")));
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTOne", "first " + Link("ZDT00002.ZDX,1", "two")}));
  ExpectNoTemporaries();
}

}  // namespace
}  // namespace builder::testing
