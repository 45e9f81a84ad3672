#include "host/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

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
  EXPECT_EQ(RunShellCommand("printf %s " + ShellQuote(nasty) + " > " + ShellQuote(dir.Path("out"))),
            0);
  EXPECT_EQ(dir.Read("out"), nasty);
  EXPECT_FALSE(dir.Exists("marker"));
}

TEST(ChildProcess, AProgramThatCannotStartIsToldApartFromAnExitStatus) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  dir.Write("not-executable", "#!/bin/sh\nexit 0\n");
  struct Case {
    std::string program;
    ChildOptions options;
    int error;
  } cases[] = {
      {"/no/such/program", {}, ENOENT},
      {dir.Path("not-executable"), {}, EACCES},
      {"/bin/true",
       [&] {
         ChildOptions o;
         o.directory = dir.Path("missing");
         return o;
       }(),
       ENOENT},
      {"/bin/true",
       [&] {
         ChildOptions o;
         o.output = ChildOptions::Output::kFile;
         o.outputFile = dir.Path("missing/log");
         return o;
       }(),
       ENOENT},
  };
  for (const Case& c : cases) {
    ChildProcess child;
    EXPECT_FALSE(child.Start(c.program, {}, c.options)) << c.program;
    EXPECT_EQ(child.StartError(), c.error) << c.program;
    EXPECT_EQ(child.StartFailure().rfind(c.program + ": ", 0), 0u) << child.StartFailure();
    EXPECT_FALSE(child.Running());
  }
  // A program that runs and exits 127 (as a shell does for a missing
  // command) started well.
  ChildProcess shell;
  ASSERT_TRUE(shell.Start("/bin/sh", {"-c", "exit 127"}));
  EXPECT_TRUE(shell.Wait());
  EXPECT_TRUE(shell.ExitedNormally());
  EXPECT_EQ(shell.Status(), 127);
}

TEST(ChildProcess, RunsInItsDirectoryWithItsStreamsRedirected) {
  test_support::TempDirectory dir(test_support::TempDirectory::kStay);
  dir.Write("work/here", "");
  ChildOptions options;
  options.directory = dir.Path("work");
  options.input = ChildOptions::Input::kNull;
  options.output = ChildOptions::Output::kFile;
  options.outputFile = dir.Path("log");  // the caller's path, not the child's
  options.errorWithOutput = true;
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "ls; echo to-error >&2; cat; echo end"}, options))
      << child.StartFailure();
  EXPECT_TRUE(child.Wait());
  EXPECT_EQ(child.Status(), 0);
  EXPECT_EQ(dir.Read("log"), "here\nto-error\nend\n");  // no input: cat read nothing

  // A pipe for input; standard error kept apart from the discarded output.
  options = {};
  options.input = ChildOptions::Input::kPipe;
  options.output = ChildOptions::Output::kNull;
  ASSERT_TRUE(child.Start(
      "/bin/sh", {"-c", "cat > " + ShellQuote(dir.Path("piped")) + "; echo gone"}, options));
  ASSERT_GE(child.InputDescriptor(), 0);
  ASSERT_EQ(write(child.InputDescriptor(), "bytes\n", 6), 6);
  child.CloseInput();
  EXPECT_TRUE(child.Wait());
  EXPECT_EQ(child.Status(), 0);
  EXPECT_EQ(dir.Read("piped"), "bytes\n");
}

TEST(ChildProcess, AGroupOfItsOwnIsSignalledWholeAndStopEndsIt) {
  ChildOptions options;
  options.ownGroup = true;
  ChildProcess child;
  // The shell and the sleep it starts share the child's group.
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "sleep 30; exit 0"}, options));
  EXPECT_FALSE(child.Wait(30));  // still running when the limit is up
  EXPECT_EQ(getpgid(child.Pid()), child.Pid());
  int looks = 0;
  EXPECT_FALSE(child.Wait(-1, [&] { return ++looks == 3; }));  // the hook gives up
  child.Signal(SIGTERM);
  EXPECT_TRUE(child.Wait());
  EXPECT_FALSE(child.ExitedNormally());
  EXPECT_EQ(child.EndSignal(), SIGTERM);
  EXPECT_EQ(child.Status(), 128 + SIGTERM);

  // A child that ignores SIGTERM is killed at the end of its grace.
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "trap '' TERM; sleep 30"}, options));
  child.Stop(100);
  EXPECT_FALSE(child.Running());
  EXPECT_EQ(child.EndSignal(), SIGKILL);
}

TEST(ChildProcess, TheChildStartsWithTheUsualSignals) {
  // Blocked and caught here, default there: the shell's kill ends it.
  sigset_t block, saved;
  sigemptyset(&block);
  sigaddset(&block, SIGTERM);
  sigaddset(&block, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &block, &saved);
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "kill -TERM $$; exit 0"}));
  child.Wait();
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  EXPECT_EQ(child.EndSignal(), SIGTERM);
}

}  // namespace
}  // namespace host
