#include "host/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/temp_directory.h"

namespace host {
namespace {

TEST(ChildProcess, ReportsTheChildsExitStatus) {
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(RunAndWait("/bin/true", {}), 0);
  EXPECT_EQ(RunAndWait("/no/such/program", {}), 127);
  EXPECT_EQ(RunShellCommand("kill -TERM $$"), 128 + 15);
}

TEST(ChildProcess, LetsTheKeyboardInterruptReachOnlyTheChild) {
  // Ctrl+C in the terminal signals the whole foreground group: here the
  // child sends it to its parent too.  The reader lives on; the child, with
  // the usual disposition, is ended by it.
  EXPECT_EQ(RunShellCommand("kill -INT $PPID; kill -QUIT $PPID; exit 4"), 4);
  EXPECT_EQ(RunShellCommand("kill -INT $$"), 128 + SIGINT);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);  // given back once the child has ended
}

TEST(ChildProcess, QuotesSoThatNoCharacterChangesTheCommand) {
  EXPECT_EQ(ShellQuote("plain"), "'plain'");
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  const std::string marker = dir.Path("marker");
  // Every special character of the shell, and a name that is a command.
  const std::string nasty =
      "$(touch " + marker + ") `touch " + marker + "`; touch " + marker + " | & > < * ? ' \" \\ \n";
  EXPECT_EQ(
      RunShellCommand("printf %s " + ShellQuote(nasty) + " > " + ShellQuote(dir.Path("out"))), 0);
  EXPECT_EQ(dir.Read("out"), nasty);
  EXPECT_FALSE(dir.Exists("marker"));
}

}  // namespace
}  // namespace host
