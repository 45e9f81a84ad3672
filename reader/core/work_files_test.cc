/*
 * Starts readers on a small temporary book and checks where their work files land, which
 * directories are refused, what a new start takes over from ended runs, and which files may be
 * read. Each test arranges the environment and the directories first and calls Start after that,
 * because the work directory is chosen during the start. It then compares the names in state.files
 * with what is on the disk. Several ReaderState objects alive together stand for readers running
 * side by side.
 */
#include "reader/core/work_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "reader/core/reader_state.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::ScopedEnv;
using test_support::TempDirectory;

namespace fs = std::filesystem;

// Only the nine permission bits are compared. A path that cannot be examined gives 0, which fails
// a check for 0700.
unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

bool IsDirectory(const std::string& path) { return fs::is_directory(path); }

// The book in the working directory (book_), a state home of the test's own
// and a spare directory for TEMP.
class WorkFiles : public ::testing::Test {
 protected:
  // ZDT.TOC is the book's only file, so a listing that shows anything more reveals a file written
  // into the book's directory.
  WorkFiles() { book_.WriteLines("ZDT.TOC", {"x"}); }

  // A reader started on the book.
  std::unique_ptr<ReaderState> Start() {
    // On the heap, so that a test can hold several readers at once; they share backend_. The check
    // below is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    auto state = std::make_unique<ReaderState>(backend_);
    EXPECT_TRUE(FindBookFiles(state->files, "", ""));
    return state;
  }
  // The run's files: all but the bookmarks, in one directory.
  static void ExpectRunFilesIn(const ReaderState& state, const std::string& dir) {
    // The names are joined by plain concatenation, so dir must end with its separator.
    EXPECT_EQ(state.files.workFile, dir + "{ZDT}WRK.TMP");
    EXPECT_EQ(state.files.resultsFile, dir + "{ZDT}SRC.TMP");
    EXPECT_EQ(state.files.notepadFile, dir + "{ZDT}NOT.TMP");
    EXPECT_EQ(state.files.historyFile, dir + "{ZDT}HST.TMP");
    EXPECT_EQ(state.files.clipboardFile, dir + "{ZDT}EDT.TMP");
  }

  TempDirectory stateHome_{TempDirectory::kStay};
  TempDirectory spare_{TempDirectory::kStay};
  // Takes its path from stateHome_, which has to be declared before it. TEMP is unset by default;
  // a test that needs it adds a ScopedEnv of its own, undone when its scope ends.
  ScopedEnv stateEnv_{"XDG_STATE_HOME", stateHome_.Dir().c_str()};
  ScopedEnv temp_{"TEMP", nullptr};
  TempDirectory book_;
  host::HeadlessBackend backend_;
};

TEST_F(WorkFiles, WithoutTempTheyGoToThePrivateStateDirectoryAndNeverToTheCurrentOne) {
  auto state = Start();
  const std::string work = stateHome_.Dir() + "zdk/";
  EXPECT_EQ(state->files.tempDir, work);
  EXPECT_EQ(ModeOf(work), 0700u);
  EXPECT_EQ(state->files.bookmarkFile, work + "{ZDT}BKM.TMP");
  const std::string run = state->files.runDirectory.Path();
  // The 9 is the length of "{ZDT}RUN."; the random characters after it cannot be compared.
  ASSERT_EQ(run.substr(0, work.size() + 9), work + "{ZDT}RUN.");
  EXPECT_EQ(ModeOf(run), 0700u);
  ExpectRunFilesIn(*state, run);
  EXPECT_EQ(book_.Files(), (std::vector<std::string>{"ZDT.TOC"}));
  // The probe of the run's directory is not left behind.
  EXPECT_FALSE(fs::exists(run + "{ZDT}TMP.TMP"));
}

TEST_F(WorkFiles, WithoutXdgStateHomeTheyGoUnderTheHome) {
  ScopedEnv noState("XDG_STATE_HOME", nullptr);
  ScopedEnv home("HOME", spare_.Dir().c_str());
  auto state = Start();
  EXPECT_EQ(state->files.tempDir, spare_.Dir() + ".local/state/zdk/");
  // The directories made on the way are private too, not just the last one.
  EXPECT_EQ(ModeOf(spare_.Dir() + ".local/state"), 0700u);
  // A relative XDG_STATE_HOME does not count.
  ScopedEnv relative("XDG_STATE_HOME", "state");
  // A relative path taken at its word would have made a directory under the working directory,
  // where the listing below would show it.
  EXPECT_EQ(Start()->files.tempDir, spare_.Dir() + ".local/state/zdk/");
  EXPECT_EQ(book_.Files(), (std::vector<std::string>{"ZDT.TOC"}));
}

TEST_F(WorkFiles, TempHoldsTheBookmarksAndEachRunsOwnDirectory) {
  // The blanks round the value and the missing final separator are deliberate: the value is
  // trimmed and the separator added before it is used, giving "shared/" below.
  ScopedEnv tempSet("TEMP", (" " + spare_.Dir() + "shared ").c_str());
  fs::create_directory(spare_.Dir() + "shared");
  auto first = Start();
  auto second = Start();
  EXPECT_EQ(first->files.tempDir, spare_.Dir() + "shared/");
  EXPECT_EQ(first->files.bookmarkFile, second->files.bookmarkFile);
  EXPECT_NE(first->files.runDirectory.Path(), second->files.runDirectory.Path());
  ExpectRunFilesIn(*second, second->files.runDirectory.Path());
  // One run ending takes nothing of the other's with it.
  test_support::WriteFile(first->files.historyFile, "first\r\n");
  test_support::WriteFile(second->files.historyFile, "second\r\n");
  test_support::WriteFile(first->files.bookmarkFile, "kept\r\n");
  // Deletes the first run's files while the second still runs. The bookmark file is common to both
  // and is not among those deleted.
  DeleteWorkFiles(first->files);
  EXPECT_TRUE(IsDirectory(second->files.runDirectory.Path()));
  EXPECT_EQ(test_support::ReadFile(second->files.historyFile), "second\r\n");
  EXPECT_EQ(test_support::ReadFile(first->files.bookmarkFile), "kept\r\n");
  EXPECT_EQ(first->files.runDirectory.Path(), "");
  // Path() is empty once the directory is removed, but historyFile keeps its old name, so the
  // directory is found through that.
  EXPECT_FALSE(fs::exists(fs::path(first->files.historyFile).parent_path()));
}

TEST_F(WorkFiles, ATempThatCannotTakeThemGivesWayToTheStateDirectory) {
  ScopedEnv temp("TEMP", (spare_.Dir() + "missing").c_str());
  auto state = Start();
  EXPECT_EQ(state->files.tempDir, stateHome_.Dir() + "zdk/");
  // Only the default directory is created when it is missing; a directory named by TEMP has to
  // exist already.
  EXPECT_FALSE(fs::exists(spare_.Dir() + "missing"));
  EXPECT_EQ(book_.Files(), (std::vector<std::string>{"ZDT.TOC"}));
}

TEST_F(WorkFiles, ADirectoryOthersCanWriteOrAnotherUserOwnsIsRefusedWithANotice) {
  // TEMP open to everyone (as /tmp): the private default serves.
  fs::create_directory(spare_.Dir() + "open");
  // Set explicitly, since the mode of a newly created directory depends on the umask.
  fs::permissions(spare_.Dir() + "open", fs::perms(01777));
  {
    ScopedEnv temp("TEMP", (spare_.Dir() + "open").c_str());
    auto state = Start();
    EXPECT_EQ(state->files.tempDir, stateHome_.Dir() + "zdk/");
    EXPECT_EQ(state->files.workDirectoryNotice,
              "Work directory (" + spare_.Dir() + "open/) not used: others can write to it");
    // The refusal comes before the run's directory or the probe is made, so nothing is left here.
    EXPECT_TRUE(fs::is_empty(spare_.Dir() + "open"));
  }
  // The default itself made writable by others: nothing of the user's goes
  // there, the bookmarks of this run stay in its private directory.
  {
    Start();
    fs::permissions(stateHome_.Dir() + "zdk", fs::perms(0777));
    // With TEMP unset, the state directory is the only candidate. Once it is refused, no directory
    // is left for the bookmarks, so the run's directory is made in the system's temporary
    // directory and tempDir is set to that same directory.
    auto state = Start();
    EXPECT_EQ(state->files.workDirectoryNotice,
              "Work directory (" + stateHome_.Dir() + "zdk/) not used: others can write to it");
    ASSERT_NE(state->files.runDirectory.Path(), "");
    EXPECT_EQ(state->files.tempDir, state->files.runDirectory.Path());
    EXPECT_EQ(state->files.bookmarkFile, state->files.runDirectory.Path() + "{ZDT}BKM.TMP");
    EXPECT_NE(state->files.tempDir.substr(0, stateHome_.Dir().size()), stateHome_.Dir());
    // The cases below need the default directory to be acceptable again.
    fs::permissions(stateHome_.Dir() + "zdk", fs::perms(0700));
  }
  // TEMP a link to another user's directory.
  if (geteuid() == 0) {
    fs::create_directory(spare_.Dir() + "theirs");
    // Giving a directory away takes root, which is why this case is run only then. The owner
    // merely has to differ from the user running the test.
    ASSERT_EQ(chown((spare_.Dir() + "theirs").c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(spare_.Dir() + "theirs", spare_.Dir() + "link");
    ScopedEnv temp("TEMP", (spare_.Dir() + "link").c_str());
    auto state = Start();
    EXPECT_EQ(state->files.tempDir, stateHome_.Dir() + "zdk/");
    // Compares only up to the colon and leaves the reason open. Without a notice, find returns
    // npos, adding 2 wraps round to 1, and the comparison fails as it should.
    EXPECT_EQ(state->files.workDirectoryNotice.substr(0, state->files.workDirectoryNotice.find(": ") + 2),
              "Work directory (" + spare_.Dir() + "link/) not used: ");
    EXPECT_TRUE(fs::is_empty(spare_.Dir() + "theirs"));
  }
  // A directory of the user's own that others can only read is fine.
  fs::create_directory(spare_.Dir() + "mine");
  fs::permissions(spare_.Dir() + "mine", fs::perms(0755));
  ScopedEnv temp("TEMP", (spare_.Dir() + "mine").c_str());
  auto state = Start();
  EXPECT_EQ(state->files.tempDir, spare_.Dir() + "mine/");
  EXPECT_EQ(state->files.workDirectoryNotice, "");
}

TEST_F(WorkFiles, AStartRemovesTheDirectoriesOfEndedRunsOnly) {
  ScopedEnv temp("TEMP", spare_.Dir().c_str());
  // Made by hand, so no running reader holds it and it counts as ended.
  fs::create_directory(spare_.Dir() + "{ZDT}RUN.ended");
  test_support::WriteFile(spare_.Dir() + "{ZDT}RUN.ended/{ZDT}NOT.TMP", "old notes\r\n");
  fs::create_directory(spare_.Dir() + "other");
  auto running = Start();
  const std::string held = running->files.runDirectory.Path();
  // Started while the first reader is still alive: it must clear away the ended directory but
  // leave the one in use, and also "other", whose name lacks the prefix.
  auto later = Start();
  EXPECT_FALSE(fs::exists(spare_.Dir() + "{ZDT}RUN.ended"));
  EXPECT_TRUE(IsDirectory(held));
  EXPECT_TRUE(IsDirectory(spare_.Dir() + "other"));
  // A link under such a name is not a run's directory: it stays, and so
  // does what it points to.
  fs::create_directory(spare_.Dir() + "target");
  test_support::WriteFile(spare_.Dir() + "target/file", "x");
  fs::create_directory_symlink(spare_.Dir() + "target", spare_.Dir() + "{ZDT}RUN.link");
  Start();
  EXPECT_TRUE(fs::is_symlink(spare_.Dir() + "{ZDT}RUN.link"));
  EXPECT_TRUE(fs::exists(spare_.Dir() + "target/file"));
}

TEST_F(WorkFiles, AStartContinuesTheNotesAndHistoryOfRunsThatEndedWithoutExit) {
  ScopedEnv temp("TEMP", spare_.Dir().c_str());
  // Two runs ended by a signal (or kill -9), the older one first; a third
  // left nothing but blanks in its notepad.
  const std::string older = spare_.Dir() + "{ZDT}RUN.older1/";
  const std::string newer = spare_.Dir() + "{ZDT}RUN.newer1/";
  const std::string empty = spare_.Dir() + "{ZDT}RUN.empty1/";
  for (const std::string& dir : {older, newer, empty}) fs::create_directory(dir);
  test_support::WriteFile(older + "{ZDT}NOT.TMP", "\x1bTNotepad\r\nfirst notes\r\n");
  // The literals are split because a hex escape takes in every hex digit that follows: "\x11A"
  // would be read as one escape, not as a mark and the letter A.
  test_support::WriteFile(older + "{ZDT}HST.TMP", "\x11" "A.ZDX,1\x16" "A\x10\r\n");
  test_support::WriteFile(newer + "{ZDT}NOT.TMP", "\x1bTNotepad\r\nlater notes\r\n");
  test_support::WriteFile(empty + "{ZDT}NOT.TMP", "\x1bTNotepad\r\n   \r\n");
  const timespec times[2] = {{1000, 0}, {1000, 0}};
  // Makes this directory the older one, so that its notes come first. It is done after the files
  // are written, because creating a file in a directory renews the directory's time.
  utimensat(AT_FDCWD, older.c_str(), times, 0);
  auto state = Start();
  EXPECT_TRUE(state->files.continuedNotes);
  EXPECT_TRUE(state->files.continuedHistory);
  // The first notes are taken whole with their title line; the later ones lose theirs and follow
  // after a blank line. The notepad holding only a title and blanks adds nothing, yet its
  // directory goes as well.
  EXPECT_EQ(test_support::ReadFile(state->files.notepadFile),
            "\x1bTNotepad\r\nfirst notes\r\n\r\nlater notes\r\n");
  EXPECT_EQ(test_support::ReadFile(state->files.historyFile), "\x11" "A.ZDX,1\x16" "A\x10\r\n");
  for (const std::string& dir : {older, newer, empty}) EXPECT_FALSE(fs::exists(dir)) << dir;
  // Kept by a run that a signal ends, its files are continued once.
  test_support::WriteFile(state->files.notepadFile, "\x1bTNotepad\r\nkept\r\n");
  // The state object stays alive, so it is this call, not the object's end, that lets the next
  // start take the directory over.
  KeepWorkFilesForNextRun(state->files);
  auto next = Start();
  EXPECT_TRUE(next->files.continuedNotes);
  EXPECT_EQ(test_support::ReadFile(next->files.notepadFile), "\x1bTNotepad\r\nkept\r\n");
  // The kept directory is gone by now, and the one that continued it belongs to next, which is
  // still running, so there is nothing to continue.
  auto third = Start();
  EXPECT_FALSE(third->files.continuedNotes);
  EXPECT_FALSE(third->files.continuedHistory);
}

TEST_F(WorkFiles, AStartRemovesTheBookmarkRewritesOfWritersThatWereKilled) {
  ScopedEnv temp("TEMP", spare_.Dir().c_str());
  // What a rewrite killed half-way leaves, beside files that are not one.
  test_support::WriteFile(spare_.Dir() + ".{ZDT}BKM.TMP.a1B2c3", std::string(65536, 'x'));
  // Three near misses follow: the right name without the random ending, a random ending on a name
  // with another prefix, and a fitting name that is a symbolic link. All of them must survive the
  // start.
  test_support::WriteFile(spare_.Dir() + ".{ZDT}BKM.TMP", "not a rewrite");
  test_support::WriteFile(spare_.Dir() + ".other.TMP.a1B2c3", "someone else's");
  fs::create_symlink(spare_.Dir() + ".other.TMP.a1B2c3", spare_.Dir() + ".{ZDT}BKM.TMP.link00");
  Start();
  EXPECT_FALSE(fs::exists(spare_.Dir() + ".{ZDT}BKM.TMP.a1B2c3"));
  EXPECT_TRUE(fs::exists(spare_.Dir() + ".{ZDT}BKM.TMP"));
  EXPECT_TRUE(fs::exists(spare_.Dir() + ".other.TMP.a1B2c3"));
  EXPECT_TRUE(fs::is_symlink(spare_.Dir() + ".{ZDT}BKM.TMP.link00"));
}

TEST_F(WorkFiles, ANamedFileIsAWorkFileOnlyUnderItsFullName) {
  auto state = Start();
  EXPECT_TRUE(IsWorkFile(state->files, state->files.notepadFile));
  EXPECT_TRUE(IsWorkFile(state->files, state->files.bookmarkFile));
  // Names are compared as whole strings, so the bare file name does not match the full path.
  EXPECT_FALSE(IsWorkFile(state->files, "{ZDT}NOT.TMP"));
  EXPECT_FALSE(IsWorkFile(state->files, state->files.mainFile));
  // Access follows from the same comparison: a work file is opened as the user's own, any other
  // file without that demand.
  EXPECT_EQ(AccessFor(state->files, state->files.historyFile), host::Access::kOwnFile);
  EXPECT_EQ(AccessFor(state->files, state->files.mainFile), host::Access::kAny);
}

// The reader of a search answers as CanReadFile does, for every kind of
// name: the book's own files read, a link or a path out of the book refused,
// a work file outside the book read as the user's own.
TEST_F(WorkFiles, TheSearchReaderReadsWhatCanReadFileAllows) {
  auto state = Start();
  book_.Write("A.ZDX", "alpha\r\n");
  book_.Write("sub/B.ZDX", "beta");
  // One byte more than the limit of 63 given to the reader below.
  book_.Write("BIG.ZDX", std::string(64, 'b'));
  spare_.Write("SECRET", "swordfish");
  test_support::WriteFile(state->files.resultsFile, "results\r\n");
  fs::create_symlink(spare_.Dir() + "SECRET", book_.Path("LINK.ZDX"));
  fs::create_directory_symlink(spare_.Dir(), book_.Path("away"));
  // This link stays within the book, so files reached through it are read, unlike those behind
  // "away" and LINK.ZDX, which lead out of it.
  fs::create_directory_symlink(book_.Dir() + "sub", book_.Path("inner"));
  using Outcome = BookFileReader::Outcome;
  // The names also cover a different letter case, a backslash as separator, a "../" path to the
  // spare directory, and a NUL inside the name, for which the length 11 is given so that the
  // string does not stop there.
  struct Case {
    std::string name;
    Outcome outcome;
    std::string bytes;
  } cases[] = {
      {book_.Path("A.ZDX"), Outcome::kRead, "alpha\r\n"},
      {book_.Path("a.zdx"), Outcome::kRead, "alpha\r\n"},
      {book_.Path("SUB\\B.ZDX"), Outcome::kRead, "beta"},
      {book_.Path("inner/B.ZDX"), Outcome::kRead, "beta"},
      {book_.Path("BIG.ZDX"), Outcome::kTooLarge, ""},
      {book_.Path("LINK.ZDX"), Outcome::kRefused, ""},
      {book_.Path("away/SECRET"), Outcome::kRefused, ""},
      {book_.Path("../") + fs::path(spare_.Dir()).parent_path().filename().string() + "/SECRET",
       Outcome::kRefused, ""},
      {book_.Path("MISSING.ZDX"), Outcome::kRefused, ""},
      {book_.Path(std::string("sub/\0/B.ZDX", 11)), Outcome::kRefused, ""},
      {state->files.resultsFile, Outcome::kRead, "results\r\n"},
  };
  BookFileReader reader(state->files, 63);
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(reader.Read(c.name, bytes), c.outcome) << c.name;
    // A file that is too large still counts as allowed: the limit concerns only this reader, so
    // only kRefused has to agree with a no from CanReadFile.
    EXPECT_EQ(c.outcome != Outcome::kRefused, CanReadFile(state->files, c.name)) << c.name;
    // The content is compared only after kRead, the one outcome that promises the whole file in
    // bytes.
    if (c.outcome == Outcome::kRead) {
      EXPECT_EQ(bytes, c.bytes) << c.name;
    }
  }
}

}  // namespace
}  // namespace zdt
