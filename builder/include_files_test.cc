// Copies into the book: #INCLUDE files and the reader's program files.
#include "builder/include_files.h"

#include <sys/stat.h>

#include <filesystem>

#include "builder/builder_test_support.h"
#include "builder/packaging.h"

namespace builder::testing {
namespace {

// Closes the file before returning, so that the bytes are there when the code under test opens it.
void WriteFile(const std::string& name, const std::string& bytes) {
  host::TextOutput out(name);
  out.Write(bytes);
  out.Close();
}

// The target differs from the source in its path and in letter case, so comparing the two names as
// text would not find them equal. The directory "sub" has to exist for "sub/.." to lead back.
TEST(CopyFile, ACopyOntoItselfIsRefusedHoweverTheNamesAreWritten) {
  TempDirectory dir;
  RecordingConsole con;
  BuilderState state(con);
  WriteFile(dir.Dir() + "a.pcx", "picture");
  std::filesystem::create_directory(dir.Dir() + "sub");
  CopyFile(state, dir.Dir() + "a.pcx", dir.Dir() + "sub/../A.PCX");
  EXPECT_EQ(con.messages, "Warning: file cannot be copied onto itself: " + dir.Dir() + "a.pcx\n");
  EXPECT_EQ(con.beeps, 1);
  EXPECT_EQ(host::ReadFileBytes(dir.Dir() + "a.pcx"), "picture");
}

TEST(CopyFile, CopiesWholeFilesAndWarnsAboutMissingOnes) {
  TempDirectory dir;
  RecordingConsole con(true);
  BuilderState state(con);
  // 5000 bytes are 9 blocks of 512, or 4608, and a tail of 392, so CopyFile takes the branch that
  // ends the bar at the full size.
  std::string bytes(5000, 'x');
  WriteFile(dir.Dir() + "big", bytes);
  WriteFile(dir.Dir() + "OLD", "older and longer content");
  CopyFile(state, dir.Dir() + "big", dir.Dir() + "OLD");
  // The copy takes the name when the build is complete.
  EXPECT_EQ(host::ReadFileBytes(dir.Dir() + "OLD"), "older and longer content");
  state.output.Commit();
  EXPECT_EQ(host::ReadFileBytes(dir.Dir() + "OLD"), bytes);
  // CopyFile returns before it stages anything for a missing source, so no target may appear.
  CopyFile(state, dir.Dir() + "gone.pcx", dir.Dir() + "GONE.PCX");
  EXPECT_FALSE(std::filesystem::exists(dir.Dir() + "GONE.PCX"));
  // The screen array counts from 0, so rows 22 and 23 are elements 21 and 22. The second text
  // starts in column 4, which gives the three blanks before the caret.
  EXPECT_EQ(con.screen[21], host::PadRight(dir.Dir() + "gone.pcx", 80));
  EXPECT_EQ(con.screen[22], host::PadRight("   ^   Warning: #INCLUDE file not found", 80));
}

// One outside file is named in three ways: directly, through "..", and by a link that itself lies
// inside the object file's directory. Each must be judged by where it really leads.
TEST(CopyIncludeFile, WarnsOfEachFileOutsideTheObjectFilesDirectoryAndCopiesItAllTheSame) {
  TempDirectory dir;
  std::filesystem::create_directories(dir.Dir() + "src/pics");
  std::filesystem::create_directory(dir.Dir() + "book");
  WriteFile(dir.Dir() + "secret.txt", "S");
  WriteFile(dir.Dir() + "src/pics/in.pcx", "P");
  std::filesystem::create_symlink(dir.Dir() + "secret.txt", dir.Dir() + "src/LINK.TXT");
  RecordingConsole con;
  BuilderState state(con);
  state.settings.objectFile = dir.Dir() + "src/BOOK.OBJ";
  // The warning gives the resolved path, and the temporary directory's own path may run through a
  // link, so the expected name is resolved as well.
  const std::string real = host::RealPath(dir.Dir() + "secret.txt");
  const std::string warning = "Warning: #INCLUDE file outside the object file's directory";
  for (const std::string& include :
       {dir.Dir() + "secret.txt", dir.Dir() + "src/../secret.txt", dir.Dir() + "src/LINK.TXT"}) {
    // Both records are emptied for each name, so that every round is compared with exactly one
    // warning.
    con.text.clear();
    state.warnings.clear();
    CopyIncludeFile(state, include, dir.Dir() + "book");
    // Not a terminal: the warning is one line that names its file.
    EXPECT_EQ(con.text, warning + ": " + real + "\n") << include;
    EXPECT_EQ(state.warnings, std::vector<std::string>{warning + ": " + real}) << include;
  }
  con.text.clear();
  // Below the object file's directory, and with the object file named as
  // zdk's command file may name it.
  state.settings.objectFile = dir.Dir() + "src\\BOOK.OBJ";
  // The directory is given without a final slash, which CopyIncludeFile adds before the name.
  EXPECT_EQ(CopyIncludeFile(state, dir.Dir() + "src/pics/in.pcx", dir.Dir() + "book"), "IN.PCX");
  EXPECT_EQ(con.text, "");
  state.output.Commit();
  EXPECT_EQ(host::ReadFileBytes(dir.Dir() + "book/SECRET.TXT"), "S");
  // The copy of a link holds the content of the file it leads to.
  EXPECT_EQ(host::ReadFileBytes(dir.Dir() + "book/LINK.TXT"), "S");
}

// The value has blanks before the name and words after it. The name is trimmed, cut at the first
// blank and put in capitals for the copy, while the source is still opened as it was written.
TEST(CopyIncludeFile, NamesTheCopyInCapitalsAndIgnoresTheRestOfTheLine) {
  TempDirectory dir;
  RecordingConsole con;
  BuilderState state(con);
  std::filesystem::create_directory(dir.Dir() + "book");
  WriteFile(dir.Dir() + "pic.pcx", "P");
  EXPECT_EQ(CopyIncludeFile(state, "  " + dir.Dir() + "pic.pcx  the picture", dir.Dir() + "book"), "PIC.PCX");
  state.output.Commit();
  EXPECT_EQ(host::ReadFileBytes(dir.Dir() + "book/PIC.PCX"), "P");
}

// Only two of the four reader files exist beside the builder, so one run shows both the copying
// and the warnings. The missing files must not keep the others from being copied.
TEST(ProgramFiles, CopiedFromBesideTheBuilderKeepingExecutePermission) {
  TempDirectory dir;
  RecordingConsole con;
  BuilderState state(con);
  std::string tools = dir.Dir() + "bin/", book = dir.Dir() + "book/";
  std::filesystem::create_directory(tools);
  std::filesystem::create_directory(book);
  WriteFile(tools + "zdt", "#!/bin/sh\n");
  // The mode is set on the source alone, so an executable copy shows that the permission came
  // across with the bytes.
  chmod((tools + "zdt").c_str(), 0755);
  WriteFile(tools + "ZDTPOP.HLP", "help");
  state.settings.builderDir = tools;
  state.settings.destDir = book;
  CopyProgramFiles(state);
  state.output.Commit();
  EXPECT_TRUE(host::IsExecutableFile(book + "zdt"));
  EXPECT_EQ(host::ReadFileBytes(book + "ZDTPOP.HLP"), "help");
  // A missing one says what the book will lack, in a message line after the
  // file's name.
  EXPECT_EQ(con.text, "Including ZDT program files\nWarning: " + tools +
                          "ZDT.HLP: reader file not found; the book will lack the reader's help\nWarning: " + tools +
                          "zdtp: reader file not found; the book will lack the picture viewer\n");
  // The same warnings must also be collected in the state, in the order in which they were shown
  // and without the phase line.
  EXPECT_EQ(state.warnings,
            (std::vector<std::string>{
                "Warning: " + tools + "ZDT.HLP: reader file not found; the book will lack the reader's help",
                "Warning: " + tools + "zdtp: reader file not found; the book will lack the picture viewer"}));
  // Built into the builder's own directory: every present file is itself.
  con.text.clear();
  // Source and target directories are now one, so each file present meets the check for a copy
  // onto itself and must keep its bytes.
  state.settings.destDir = tools;
  CopyProgramFiles(state);
  EXPECT_EQ(host::ReadFileBytes(tools + "zdt"), "#!/bin/sh\n");
  EXPECT_NE(con.text.find("Warning: file cannot be copied onto itself: "), std::string::npos);
}

// The builder stands in usr/bin and the help files in usr/share/zdk, so they are found only if the
// search goes on from the builder's directory to the shared one. The second "zdt" there has other
// bytes, so taking it by mistake would show in the copy.
TEST(ProgramFiles, InAnInstalledKitTheHelpFilesComeFromShareZdk) {
  TempDirectory dir;
  RecordingConsole con;
  BuilderState state(con);
  const std::string bin = dir.Dir() + "usr/bin/", book = dir.Dir() + "book/";
  dir.Write("usr/bin/zdt", "reader");
  dir.Write("usr/bin/zdtp", "viewer");
  dir.Write("usr/share/zdk/ZDT.HLP", "help book");
  dir.Write("usr/share/zdk/ZDTPOP.HLP", "pop-up help");
  dir.Write("usr/share/zdk/zdt", "not this one: the one beside zdk comes first");
  std::filesystem::create_directory(book);
  state.settings.builderDir = bin;
  state.settings.destDir = book;
  CopyProgramFiles(state);
  state.output.Commit();  // the copies are made by the file writer
  // The phase line alone means that no file was reported missing.
  EXPECT_EQ(con.text, "Including ZDT program files\n");
  EXPECT_EQ(host::ReadFileBytes(book + "zdt"), "reader");
  EXPECT_EQ(host::ReadFileBytes(book + "zdtp"), "viewer");
  EXPECT_EQ(host::ReadFileBytes(book + "ZDT.HLP"), "help book");
  EXPECT_EQ(host::ReadFileBytes(book + "ZDTPOP.HLP"), "pop-up help");
  // Two programs and two help files, each counted once although "zdt" exists in both places.
  EXPECT_EQ(state.readerFilesCopied, 4);
}

}  // namespace
}  // namespace builder::testing
