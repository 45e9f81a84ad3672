// Program links of books from elsewhere: what may run, and the question
// before it does, on every way to a program link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/basic_text.h"
#include "host/files.h"
#include "host/headless_backend.h"
#include "reader/views/launching.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"

namespace zdt {
namespace {

using test_support::Link;
using test_support::ScopedEnv;
using test_support::TempDirectory;

class ProgramLinks : public test_support::ReaderSession {
 protected:
  ProgramLinks() {
    book_.WriteLines("ZDT.TOC", {"\x1bTBook", Link("ZDT00001.ZDX,1", "module"), Link("TOOLS/RUN.EXE", "program")});
    book_.WriteLines("ZDT00001.ZDX", {"\x1bTModule", Link("TOOLS/RUN.EXE", "run it")});
    WriteProgram("tools/run.exe", "RAN");
  }
  // An executable script that appends a line to marker when it runs.
  void WriteProgram(const std::string& name, const std::string& marker) {
    book_.Write(name, "#!/bin/sh\necho ran >> '" + book_.Path(marker) + "'\n");
    chmod(book_.Path(name).c_str(), 0755);
  }
  void Start() { ASSERT_TRUE(StartReader(state_, "", book_.Dir())); }
  int Runs(const std::string& marker = "RAN") const {
    const std::string text = book_.Exists(marker) ? book_.Read(marker) : "";
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  // Answers the next box with the keys, once it takes an answer, keeping
  // what rows 9 to 11 showed then.
  void Answer(std::initializer_list<int> keys) {
    backend_.OnKeyTaken([this](const host::DosKey&) {
      if (boxTitle_.empty()) {
        boxTitle_ = host::Trim(Row(9));
        boxText_ = host::Trim(Row(10)) + "|" + host::Trim(Row(11));
      }
    });
    backend_.Pause(1);
    for (int key : keys) backend_.Code(key);
  }
  void Answer(int key) { Answer({key}); }
  // Where OK of the RUN PROGRAM box stands.
  static constexpr int kOkRow = 12, kOkColumn = 18;

  ScopedEnv trust_{"ZDT_TRUST_PROGRAMS", nullptr};
  std::string boxTitle_, boxText_;
};

TEST_F(ProgramLinks, EnterAsksFirstEscRunsNothingAndAConfirmedProgramIsNotAskedAgain) {
  Start();
  Answer(key::kEsc);
  Follow(2, 1);
  EXPECT_NE(boxTitle_.find("RUN PROGRAM"), std::string::npos) << boxTitle_;
  EXPECT_NE(boxText_.find("Run tools/run.exe?"), std::string::npos) << boxText_;
  EXPECT_EQ(Runs(), 0);
  EXPECT_EQ(backend_.Suspends(), 0);

  boxTitle_.clear();
  Answer({key::kLeft, key::kEnter});  // OK
  Follow(2, 1);
  EXPECT_EQ(Runs(), 1);
  EXPECT_TRUE(backend_.ScriptDone());

  Follow(2, 1);  // no key left: a question now would end the test
  EXPECT_EQ(Runs(), 2);
}

TEST_F(ProgramLinks, OnlyWhatTheUserDoesOnceTheBoxIsShownAnswersIt) {
  Start();
  // Enter Enter in one burst, and a click on OK's place: they came before
  // the box, or in its first moments, and press nothing.  Enter then takes
  // the default button, CANCEL.
  std::string buttons;
  backend_.OnKeyTaken([&](const host::DosKey&) { buttons = Row(kOkRow).substr(13, 50); });
  backend_.Code(key::kEnter).Click(kOkRow, kOkColumn).Pause(1).Code(key::kEnter);
  Follow(2, 1);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(Runs(), 0);
  EXPECT_EQ(buttons, "<   OK   >          \xAE CANCEL \xAF          <  HELP  >");
  backend_.OnKeyTaken(nullptr);
  // The third press of a triple click lands on OK as the box is drawn.
  backend_.Press(kOkRow, kOkColumn).Release(kOkRow, kOkColumn).Pause(1).Code(key::kEsc);
  Follow(2, 1);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(Runs(), 0);
  // A button held since before the box is let go on OK: nothing.
  backend_.Press(kOkRow, kOkColumn).Pause(1).Release(kOkRow, kOkColumn).Code(key::kEsc);
  Follow(2, 1);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(Runs(), 0);
  // A click on OK once the box is armed runs the program.
  backend_.Pause(1).Click(kOkRow, kOkColumn);
  Follow(2, 1);
  EXPECT_EQ(Runs(), 1);
}

TEST_F(ProgramLinks, NextAndPreviousReferenceReachAProgramOnlyThroughTheBox) {
  Start();
  Follow(1, 1);  // the module, from the contents
  Answer(key::kEsc);
  Do(key::kF8);  // the next reference of the contents is the program
  EXPECT_NE(boxTitle_.find("RUN PROGRAM"), std::string::npos) << boxTitle_;
  EXPECT_EQ(Runs(), 0);
  EXPECT_EQ(backend_.Suspends(), 0);
}

TEST_F(ProgramLinks, OnlyExecutableFilesInsideTheBookRun) {
  TempDirectory outside(TempDirectory::kStay);
  outside.Write("elsewhere.exe", "#!/bin/sh\necho ran >> '" + book_.Path("RAN") + "'\n");
  chmod(outside.Path("elsewhere.exe").c_str(), 0755);
  std::filesystem::create_directories(book_.Path("SUB.EXE"));
  ASSERT_EQ(symlink(outside.Path("elsewhere.exe").c_str(), book_.Path("LINKED.EXE").c_str()), 0);
  book_.Write("PLAIN.EXE", "not executable");
  const std::string up = "SUB.EXE/" + std::string("../../../../../../../..") + outside.Dir() + "elsewhere.exe";
  Start();
  for (const std::string& target : {up, std::string("SUB.EXE"), std::string("LINKED.EXE"), std::string("PLAIN.EXE"),
                                   std::string("GONE.EXE"), outside.Dir() + "elsewhere.exe"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(BookProgram(state_, target), "");
  }
  book_.WriteLines("ZDT00001.ZDX", {"\x1bTModule", Link(up, "run it")});
  Follow(1, 1);
  Answer(key::kEnter);  // the message's OK
  Follow(1, 1);
  // The message names the file; a long name is cut at the box's width.
  EXPECT_NE(boxText_.find("Module (" + book_.Dir()), std::string::npos) << boxText_;
  EXPECT_EQ(Runs(), 0);
  EXPECT_EQ(backend_.Suspends(), 0);
  // A program in the tree, reached through a directory of the book.
  EXPECT_EQ(BookProgram(state_, "SUB.EXE/../TOOLS/RUN.EXE"), host::RealPath(book_.Path("tools/run.exe")));
}

TEST_F(ProgramLinks, TrustedBooksRunTheirProgramsWithoutTheQuestion) {
  ScopedEnv trust("ZDT_TRUST_PROGRAMS", "1");
  Start();
  Follow(2, 1);
  EXPECT_EQ(Runs(), 1);
  EXPECT_EQ(backend_.Suspends(), 1);
}

}  // namespace
}  // namespace zdt
