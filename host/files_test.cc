/*
 * Checks the file layer against real files: what text input and output, record files, copies,
 * listings and exclusive creation leave on disk, and which error number each failure carries. Most
 * tests run in a fixture whose temporary directory is also the working directory, so they use bare
 * names, often in another letter case to go through the resolver as well. The pipe and device
 * tests stand outside the fixture and build full paths from a directory of their own. Expected
 * failures run inside a lambda, and a helper turns the RunError thrown into its number, with 0 for
 * no error.
 */
#include "host/files.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "host/run_error.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no test sees files another one left.
class FilesTest : public testing::Test {
 protected:
  // Reads with the default bound, so a line longer than kDefaultLineBound comes back cut.
  static std::vector<std::string> Lines(const std::string& name) {
    TextInput in(name);
    std::vector<std::string> lines;
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    return lines;
  }
  // Only a RunError is turned into a number; an exception of another type passes through and fails
  // the test. The result 0 makes a check for an error number fail when nothing was thrown.
  static int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const RunError& e) {
      return e.Number();
    }
    return 0;
  }
  test_support::TempDirectory dir_;  // the working directory too
};

using Strings = std::vector<std::string>;

TEST_F(FilesTest, LinesEndAtCrLfLfOrLoneCrAndAt0x1A) {
  // In "a\r\r\nb" the first CR is followed by no LF and ends "a" alone; the CR LF after it ends an
  // empty line, and "b" counts though the file stops without a line end. The literals are split
  // after \x1A because a hex escape takes every hex digit that follows: "\x1Ac" would be one
  // escape, not 0x1A and a "c".
  struct Case {
    std::string bytes;
    Strings lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
      {"\x1A" "a\r\n", {}},
      {"\xB3\x11x\x10\r\n", {"\xB3\x11x\x10"}},
  };
  for (const auto& c : cases) {
    dir_.Write("t.txt", c.bytes);
    EXPECT_EQ(Lines("T.TXT"), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(FilesTest, ACrLfSplitAcrossTheReadBufferIsOneLineEnd) {
  // 65535 bytes and the CR fill the 65536-byte read buffer exactly, so the LF arrives only with
  // the next fill. The line is also one byte under the default bound, so none of it is cut.
  std::string big(65535, 'x');
  dir_.Write("big.txt", big + "\r\nnext\r\n");
  EXPECT_EQ(Lines("big.txt"), (Strings{big, "next"}));
  TextInput in("big.txt");
  EXPECT_EQ(in.LineInput(), big);
  EXPECT_EQ(in.LineInput(), "next");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(ErrorOf([&] { in.LineInput(); }), err::kInputPastEnd);
}

TEST_F(FilesTest, TextOutputWritesCrLfAndAppends) {
  {
    TextOutput out("log.txt");
    out.WriteLine("one");
    out.Write("tw");
    out.WriteLine("o");
    out.Close();
  }
  {
    // The name in capitals must reach the log.txt written above; a second file would leave the old
    // one without "three".
    TextOutput out("LOG.TXT", TextOutput::Mode::kAppend);
    out.WriteLine("three");
    // With no argument only CR LF is written, which is why the text expected below ends in two
    // line ends.
    out.WriteLine();
    out.Close();
  }
  EXPECT_EQ(dir_.Read("log.txt"), "one\r\ntwo\r\nthree\r\n\r\n");
  {
    TextOutput out("log.txt");  // create truncates
    out.Close();
  }
  EXPECT_EQ(dir_.Read("log.txt"), "");
}

TEST_F(FilesTest, OpenFailuresCarryTheirErrorNumbers) {
  fs::create_directory("dir");
  dir_.Write("plain", "x");
  EXPECT_EQ(ErrorOf([] { TextInput("missing.txt"); }), err::kFileNotFound);
  // A missing file in a directory that exists is kFileNotFound; when a part before the last is
  // missing, or is a regular file as in the next check, it is kPathNotFound.
  EXPECT_EQ(ErrorOf([] { TextInput("nodir/missing.txt"); }), err::kPathNotFound);
  EXPECT_EQ(ErrorOf([] { TextInput("plain/missing.txt"); }), err::kPathNotFound);
  EXPECT_EQ(ErrorOf([] { TextInput("DIR"); }), err::kPathFileAccessError);
  EXPECT_EQ(ErrorOf([] { RecordFile("dir", 30, RecordFile::Mode::kRead); }), err::kPathFileAccessError);
  EXPECT_EQ(ErrorOf([] { TextOutput("nodir/new.txt"); }), err::kPathNotFound);
  EXPECT_EQ(ErrorOf([] { FileLength("missing.txt"); }), err::kFileNotFound);
  EXPECT_EQ(ErrorOf([] { RemoveFile("missing.txt"); }), err::kFileNotFound);
  EXPECT_FALSE(CanOpenForReading("dir"));
  EXPECT_TRUE(CanOpenForReading("PLAIN"));
  EXPECT_TRUE(DirectoryExists("DIR"));
}

TEST_F(FilesTest, RecordFilesReadWriteAndPadWithZeros) {
  {
    RecordFile f("recs.dat", 4, RecordFile::Mode::kCreate);
    f.Write(1, "abcd");
    f.Write(3, "ef");         // short record: zero-padded; record 2 is a hole
    f.Write(2, "ghijkl");     // long record: cut
    EXPECT_EQ(f.Read(1), "abcd");
    // C streams need a reposition between a read and a write, so this fails if the record file
    // does not seek when it changes direction.
    f.Write(1, "ABCD");       // write after read
    EXPECT_EQ(f.Read(3), std::string("ef\0\0", 4));
    EXPECT_EQ(f.ByteLength(), 12);
    // Record 9 would start at byte 32, while the file has 12.
    EXPECT_EQ(f.Read(9), std::string(4, '\0'));  // past the end
    EXPECT_EQ(ErrorOf([&] { f.Read(0); }), err::kBadRecordNumber);
    f.Close();
  }
  EXPECT_EQ(dir_.Read("recs.dat"), std::string("ABCDghijef\0\0", 12));
  dir_.Write("short.dat", "abcdef");
  RecordFile f("SHORT.DAT", 4, RecordFile::Mode::kRead);
  // Record 2 starts at byte 4 of 6, so two bytes are read and two are padding.
  EXPECT_EQ(f.Read(2), std::string("ef\0\0", 4));  // a partial last record
  {
    RecordFile rw("short.dat", 4, RecordFile::Mode::kReadWrite);  // keeps contents
    // Record 3 starts at byte 8 but the file ends at 6; bytes 6 and 7 become the zeros expected
    // below.
    rw.Write(3, "wxyz");
    rw.Close();
  }
  EXPECT_EQ(dir_.Read("short.dat"), std::string("abcdef\0\0wxyz", 12));
}

// Records that cannot be written (a full disk) are not left out of the
// length without a word.
TEST_F(FilesTest, ARecordFileThatCannotBeWrittenHasNoLength) {
  RecordFile f("recs.dat", 4, RecordFile::Mode::kCreate);
  test_support::FileSizeLimit full(1024);
  // 1024 records of 4 bytes make 4096 bytes, four times the number given to the limit. No write is
  // expected to throw, so the error has to come out when the length is asked for.
  for (int n = 1; n <= 1024; ++n) f.Write(n, "abcd");  // all in the buffer
  EXPECT_NE(ErrorOf([&] { f.ByteLength(); }), 0);
}

TEST_F(FilesTest, CopyKeepsBytesAndExecuteBits) {
  std::string bytes;
  // 7 is odd, so i * 7 runs through all 256 byte values, CR, LF and 0x1A among them; a copy that
  // treated the data as text would show.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  dir_.Write("prog", bytes);
  chmod("prog", 0751);
  dir_.Write("TARGET", "old and longer than nothing");
  chmod("TARGET", 0640);
  CopyFileBytes("PROG", "target");  // replaces TARGET, its other-case twin
  EXPECT_EQ(dir_.Read("TARGET"), bytes);
  struct stat st;
  ASSERT_EQ(stat("TARGET", &st), 0);
  // 0751 has all three execute bits and the old target's 0640 has none, so the bits found here can
  // only come from the source.
  EXPECT_EQ(st.st_mode & 0111, 0111u & 0751u);
  EXPECT_TRUE(IsExecutableFile("target"));
  dir_.Write("data", "d");
  chmod("data", 0644);
  CopyFileBytes("data", "data2");
  EXPECT_FALSE(IsExecutableFile("data2"));
  EXPECT_TRUE(IsSameFile("TARGET", "target"));
  EXPECT_FALSE(IsSameFile("data", "data2"));
  EXPECT_EQ(ReadFileBytes("Data2"), "d");
}

TEST_F(FilesTest, WildcardsMatchTheLastComponentIgnoringCase) {
  fs::create_directory("Sub");
  for (const char* n : {"{ZDT}HST.TMP", "{zdt}not.tmp", "ZDT.TOC", "README", "a.b.c"}) dir_.Write(std::string("Sub/") + n, "");
  fs::create_directory("Sub/X.TMP");  // directories never match
  // The directory part comes back as the pattern spells it, not as "Sub" on disk, with the
  // backslash turned into a slash; the file's own name keeps its disk spelling. "*.*" also takes
  // README, which has no dot. The order counts, since whole vectors are compared: capitals, small
  // letters, then "{".
  struct Case {
    const char* pattern;
    Strings names;
  } cases[] = {
      {"SUB\\{ZDT}*.TMP", {"SUB/{ZDT}HST.TMP", "SUB/{zdt}not.tmp"}},
      {"sub/*.*", {"sub/README", "sub/ZDT.TOC", "sub/a.b.c", "sub/{ZDT}HST.TMP", "sub/{zdt}not.tmp"}},
      {"sub/ZDT.???", {"sub/ZDT.TOC"}},
      {"sub/readme", {"sub/README"}},
      {"sub/*.TMP", {"sub/{ZDT}HST.TMP", "sub/{zdt}not.tmp"}},
      {"nodir/*.*", {}},
      {"sub/", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListMatchingFiles(c.pattern), c.names) << c.pattern;
}

TEST_F(FilesTest, ALineIsKeptUpToTheBoundAndTheRestOfItIsPassedOver) {
  std::string longLine(200000, 'x');
  dir_.Write("long.txt", "ab\r\n" + longLine + "\r\nnext\r\n");
  TextInput in("long.txt");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line, 3));
  EXPECT_EQ(line, "ab");
  // 100 bytes are kept and 199900 dropped. The dropped part spans several buffer fills, and the
  // next read must still start exactly at "next".
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, std::string(100, 'x'));
  ASSERT_TRUE(in.ReadLine(line, 100));
  EXPECT_EQ(line, "next");
  EXPECT_FALSE(in.ReadLine(line));
  // Without a bound of its own a line still ends at the default one.
  EXPECT_EQ(Lines("long.txt"), (Strings{"ab", std::string(TextInput::kDefaultLineBound, 'x'), "next"}));
}

TEST_F(FilesTest, ANewFileIsMadeOnlyWhereNothingStands) {
  auto made = CreateNewFile("NEW.ZDX", 0644);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(*made, "NEW.ZDX");
  EXPECT_EQ(dir_.Read("NEW.ZDX"), "");
  dir_.Write("old.zdx", "old");
  EXPECT_FALSE(CreateNewFile("NEW.ZDX").has_value());
  EXPECT_FALSE(CreateNewFile("OLD.ZDX").has_value());  // its twin in small letters
  EXPECT_EQ(dir_.Read("old.zdx"), "old");
  fs::create_directory(dir_.Path("SUB"));
  // Only a file under the name gives an empty result; a directory there, or a missing parent,
  // throws.
  EXPECT_EQ(ErrorOf([&] { CreateNewFile("SUB"); }), err::kPathFileAccessError);
  EXPECT_EQ(ErrorOf([&] { CreateNewFile("GONE/X"); }), err::kPathNotFound);
}

TEST_F(FilesTest, SameContentMeansSameBytesAndPermissions) {
  dir_.Write("a", "bytes");
  dir_.Write("b", "bytes");
  dir_.Write("c", "bytez");
  dir_.Write("d", "bytes and more");
  chmod(dir_.Path("a").c_str(), 0644);
  chmod(dir_.Path("b").c_str(), 0644);
  EXPECT_TRUE(HaveSameContent("a", "b"));
  EXPECT_FALSE(HaveSameContent("a", "c"));
  // The file "d" begins with all the bytes of "a", so a match of the shorter length must not be
  // enough.
  EXPECT_FALSE(HaveSameContent("a", "d"));
  EXPECT_FALSE(HaveSameContent("a", "missing"));
  chmod(dir_.Path("b").c_str(), 0755);
  EXPECT_FALSE(HaveSameContent("a", "b"));
  ASSERT_EQ(symlink("a", dir_.Path("link").c_str()), 0);
  // The link leads to "a" itself, yet a link is no regular file and so never counts as the same.
  EXPECT_FALSE(HaveSameContent("a", "link"));
}

TEST_F(FilesTest, WorkFilesAreNeverWrittenThroughALink) {
  dir_.Write("victim", "precious\n");
  ASSERT_EQ(symlink("victim", dir_.Path("W.$W$").c_str()), 0);
  // Following this link could not create anything, as its directory is missing; the error expected
  // below shows that the link itself is refused.
  ASSERT_EQ(symlink("nowhere/new", dir_.Path("DANGLING").c_str()), 0);
  for (const std::string name : {"W.$W$", "DANGLING"}) {
    SCOPED_TRACE(name);
    // The constructor has to throw, before WriteLine is reached. kWork empties a file that is
    // there, so the check on "victim" below also shows that nothing was truncated before the
    // refusal.
    EXPECT_EQ(ErrorOf([&] { TextOutput(name, TextOutput::Mode::kWork).WriteLine("x"); }), err::kPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { TextOutput(name, TextOutput::Mode::kAppend).WriteLine("x"); }), err::kPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { RecordFile(name, 30, RecordFile::Mode::kReadWrite); }), err::kPermissionDenied);
  }
  EXPECT_EQ(dir_.Read("victim"), "precious\n");
  EXPECT_FALSE(fs::exists(dir_.Path("nowhere")));

  TextOutput work("WORK.$W$", TextOutput::Mode::kWork);
  work.WriteLine("records");
  work.Close();
  EXPECT_EQ(dir_.Read("WORK.$W$"), "records\r\n");
  EXPECT_EQ(fs::status(dir_.Path("WORK.$W$")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace host

namespace host {
namespace {
// A pipe can be read where a command file is read (a script may hand one
// over /dev/stdin), and opening one that has no writer must not wait for one.
// As a book file it is refused, like a device.
TEST_F(FilesTest, WhatIsNoRegularFileIsNamedByItsKind) {
  fs::create_directory("dir");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Made before "plain" exists, which does not matter: the link itself is judged, not its target.
  fs::create_symlink("plain", "link");
  TextOutput("plain").Close();
  const std::pair<const char*, const char*> cases[] = {
      {"plain", ""}, {"PLAIN", ""}, {"missing", ""}, {"dir", "a directory"},
      {"fifo", "a FIFO"}, {"link", "a symbolic link"}, {"/dev/null", "a device"},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(NonRegularKind(name), kind) << name;
}

TEST(FilesPipes, OpeningAPipeWithoutAWriterNeverWaits) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  std::string fifo = dir.Path("PIPE");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(CanOpenForReading(fifo, Source::kFileOrPipe));
  // A plain open of a FIFO for reading waits until a writer comes, so a mistake here shows as a
  // test that hangs rather than as a failed check.
  TextInput in(fifo, Source::kFileOrPipe);  // no writer: must not block
  std::string line;
  EXPECT_FALSE(in.ReadLine(line));
  in.Close();
}

// Does the work of the fixture's ErrorOf for tests declared with TEST, which cannot reach that
// protected member.
int ErrorOpening(const std::function<void()>& open) {
  try {
    open();
  } catch (const RunError& e) {
    return e.Number();
  }
  return 0;
}

TEST(FilesPipes, DevicesAndFifosAreNoFilesToRead) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  ASSERT_EQ(mkfifo(dir.Path("PIPE").c_str(), 0600), 0);
  // Links are followed for ordinary reading, so what must be refused is the device at the far end,
  // not the link.
  ASSERT_EQ(symlink("/dev/zero", dir.Path("ZERO.ZDX").c_str()), 0);
  for (const std::string& name : {dir.Path("PIPE"), dir.Path("ZERO.ZDX"), std::string("/dev/null")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(CanOpenForReading(name));
    EXPECT_EQ(ErrorOpening([&] { TextInput in(name); }), err::kFileNotFound);
    EXPECT_EQ(ErrorOpening([&] { ReadFileBytes(name); }), err::kFileNotFound);
    EXPECT_EQ(ErrorOpening([&] { RecordFile(name, 30, RecordFile::Mode::kRead); }), err::kFileNotFound);
    EXPECT_EQ(ErrorOpening([&] { CopyFileBytes(name, dir.Path("COPY")); }), err::kFileNotFound);
  }
  EXPECT_FALSE(CanOpenForReading(dir.Path("ZERO.ZDX"), Source::kFileOrPipe));
  // A refused source must leave no target behind, so the source has to be checked before the
  // target is created.
  EXPECT_FALSE(dir.Exists("COPY"));
}

}  // namespace
}  // namespace host
