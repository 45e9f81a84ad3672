#include "host/printer_device.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"
#include "tests/support/wait_until.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Printers that are files in a fresh directory, named by their whole path.
class PrinterDeviceTest : public testing::Test {
 protected:
  test_support::TempDirectory dir_{test_support::TempDirectory::kStay};
};

TEST_F(PrinterDeviceTest, TextIsContinuedAtTheWidthAndRawBytesNeverBreak) {
  struct Case {
    int width;
    std::string text;
    std::string expected;
  } cases[] = {
      {5, "abcde", "abcde\r\n"},                  // exactly the width: no empty line
      {5, "abcdefghijk", "abcde\r\nfghij\r\nk\r\n"},
      {5, "ab\r\ncdefgh", "ab\r\ncdefg\r\nh\r\n"},  // a line end in the text resets the column
      {0, std::string(300, 'x'), std::string(300, 'x') + "\r\n"},
      {255, std::string(300, 'y'), std::string(300, 'y') + "\r\n"},
  };
  for (const auto& c : cases) {
    std::string file = "w" + std::to_string(&c - cases) + ".prn";
    PrinterDevice printer(dir_.Path(file));
    printer.SetWidth(c.width);
    EXPECT_TRUE(printer.WriteText(c.text));
    EXPECT_TRUE(printer.WriteLineEnd());
    EXPECT_TRUE(printer.EndJob());
    EXPECT_EQ(dir_.Read(file), c.expected) << c.width << " " << c.text;
  }
  PrinterDevice printer(dir_.Path("raw.prn"));
  printer.SetWidth(4);
  printer.WriteRaw("\x1B(s0B");  // takes no column
  printer.WriteText("abcd");
  printer.WriteRaw("(" + std::string(10, 'p') + ") show");
  printer.WriteText("e");
  EXPECT_TRUE(printer.EndJob());
  EXPECT_EQ(dir_.Read("raw.prn"), "\x1B(s0Babcd(pppppppppp) show\r\ne");
}

TEST_F(PrinterDeviceTest, EachJobIsAppendedToAFile) {
  dir_.Write("LPT1.PRN", "earlier\n");
  PrinterDevice printer(dir_.Path("LPT1.PRN"));
  EXPECT_FALSE(printer.JobOpen());
  EXPECT_TRUE(printer.EndJob());  // nothing sent: nothing happens
  printer.WriteText("one");
  EXPECT_TRUE(printer.JobOpen());
  EXPECT_TRUE(printer.EndJob());
  printer.WriteText("two");
  EXPECT_TRUE(printer.EndJob());
  EXPECT_EQ(dir_.Read("LPT1.PRN"), "earlier\nonetwo");
  // Names are resolved like every other name.
  PrinterDevice sameFile(dir_.Path("lpt1.prn"));
  sameFile.WriteText("3");
  EXPECT_TRUE(sameFile.EndJob());
  EXPECT_EQ(dir_.Read("LPT1.PRN"), "earlier\nonetwo3");
}

TEST_F(PrinterDeviceTest, AJobGoesToOneRunOfTheCommand) {
  std::string out = dir_.Path("piped");
  PrinterDevice printer("|cat >> '" + out + "'; echo run >> '" + out + ".runs'");
  EXPECT_TRUE(printer.IsCommand());
  EXPECT_TRUE(printer.WriteText("hello"));
  EXPECT_TRUE(printer.WriteLineEnd());
  EXPECT_TRUE(printer.WriteRaw("\x0C"));
  EXPECT_TRUE(printer.EndJob());
  EXPECT_EQ(dir_.Read("piped"), "hello\r\n\x0C");
  EXPECT_EQ(dir_.Read("piped.runs"), "run\n");
  EXPECT_TRUE(printer.EndJob());  // an empty job runs nothing
  EXPECT_EQ(dir_.Read("piped.runs"), "run\n");
}

TEST_F(PrinterDeviceTest, EveryFailureToDeliverFailsTheJob) {
  enum When { kAtWrite, kAtEnd, kEither };
  struct Case {
    std::string destination;
    size_t bytes;
    When when;
  } cases[] = {
      {dir_.Path("nodir/LPT1.PRN"), 1, kAtWrite},  // cannot open
      {dir_.Dir(), 1, kAtWrite},                    // a directory
      {"|", 1, kAtWrite},                           // no command
      {"|exec 0<&-; sleep 0.2", 1 << 20, kAtWrite}, // stops reading: a broken pipe
      {"|exit 3", 1, kEither},                      // fails (maybe before reading)
      {"|cat > /dev/null; kill -9 $$", 1, kAtEnd},  // dies after reading
      {"|/nonexistent/zdk-lp", 1, kEither},         // cannot run
  };
  for (const auto& c : cases) {
    PrinterDevice printer(c.destination);
    bool written = printer.WriteText(std::string(c.bytes, 'x'));
    if (c.when == kAtWrite) {
      EXPECT_FALSE(written) << c.destination;
    }
    if (c.when == kAtEnd) {
      EXPECT_TRUE(written) << c.destination;
    }
    if (!written) {
      EXPECT_FALSE(printer.WriteText("y")) << c.destination;
    }
    EXPECT_FALSE(printer.EndJob()) << c.destination;
    EXPECT_FALSE(printer.FailureDetail().empty()) << c.destination;
  }
}

TEST_F(PrinterDeviceTest, AFailedJobSendsNothingMoreAndTheNextJobStartsAfresh) {
  PrinterDevice printer(dir_.Path("sub/LPT1.PRN"));
  EXPECT_FALSE(printer.WriteText("a"));
  fs::create_directory(dir_.Path("sub"));
  EXPECT_FALSE(printer.WriteText("b"));  // still the failed job
  EXPECT_TRUE(printer.JobFailed());
  EXPECT_FALSE(printer.EndJob());
  EXPECT_TRUE(printer.WriteText("c"));
  EXPECT_TRUE(printer.EndJob());
  EXPECT_EQ(dir_.Read("sub/LPT1.PRN"), "c");
}

TEST_F(PrinterDeviceTest, ABrokenPipeLeavesSigpipeAsItWas) {
  sigset_t blocked;
  sigemptyset(&blocked);
  pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
  {
    PrinterDevice printer("|exec 0<&-");
    printer.WriteText(std::string(1 << 20, 'x'));
    EXPECT_FALSE(printer.EndJob());
  }
  sigset_t now, pending;
  pthread_sigmask(SIG_SETMASK, nullptr, &now);
  EXPECT_FALSE(sigismember(&now, SIGPIPE));
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

TEST_F(PrinterDeviceTest, AJobLargerThanThePipeWaitsForASlowCommandWithoutBlocking) {
  PrinterDevice printer("|sleep 0.3; cat > '" + dir_.Path("slow") + "'");
  int asked = 0;
  printer.SetWaitHook([&] { return ++asked, false; });
  const std::string job(1 << 20, 'j');
  EXPECT_TRUE(printer.WriteRaw(job));
  EXPECT_GT(asked, 0);  // the pipe was full: the hook ran instead of a blocked write
  EXPECT_TRUE(printer.EndJob());
  EXPECT_FALSE(printer.Cancelled());
  EXPECT_EQ(dir_.Read("slow"), job);
}

TEST_F(PrinterDeviceTest, TheHookCancelsAWriteTheCommandDoesNotTake) {
  // The command never reads; SIGTERM reaches it through its process group.
  PrinterDevice printer("|trap 'echo terminated > \"" + dir_.Path("marker") +
                        "\"; exit 1' TERM; sleep 30 & wait");
  int asked = 0;
  printer.SetWaitHook([&] { return ++asked == 3; });
  EXPECT_FALSE(printer.WriteRaw(std::string(1 << 20, 'x')));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(printer.Cancelled());
  EXPECT_FALSE(printer.WriteText("more"));  // the rest of the job sends nothing
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(printer.EndJob());
  EXPECT_EQ(dir_.Read("marker"), "terminated\n");
  EXPECT_TRUE(printer.Cancelled());  // until the next job starts
  printer.SetWaitHook(nullptr);
  PrinterDevice next(dir_.Path("next"));
  EXPECT_TRUE(next.WriteText("ok"));
  EXPECT_TRUE(next.EndJob());
  EXPECT_FALSE(next.Cancelled());
}

TEST_F(PrinterDeviceTest, EndJobAsksTheHookWhileTheCommandWorks) {
  // Cancelled while the command is busy after reading: it has had its input,
  // and is ended.
  PrinterDevice busy("|cat > '" + dir_.Path("busy") + "'; sleep 30");
  int asked = 0;
  busy.SetWaitHook([&] { return ++asked == 2; });
  EXPECT_TRUE(busy.WriteText("abc"));
  EXPECT_FALSE(busy.EndJob());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(busy.Cancelled());
  EXPECT_EQ(dir_.Read("busy"), "abc");
  // Without a cancel the command is waited for.
  PrinterDevice slow("|cat > '" + dir_.Path("slow") + "'; sleep 0.3");
  asked = 0;
  slow.SetWaitHook([&] { return ++asked, false; });
  EXPECT_TRUE(slow.WriteText("def"));
  EXPECT_TRUE(slow.EndJob());
  EXPECT_GT(asked, 0);
  EXPECT_EQ(dir_.Read("slow"), "def");
}

TEST_F(PrinterDeviceTest, ACancelledCommandGetsEndOfInputThenIsTerminatedThenKilled) {
  struct Case {
    std::string command;  // makes READY once its traps are set
    std::string marker;   // what the command left behind
  } cases[] = {
      // Exits at the end of its input: it finishes as it would.
      {": > READY; cat > /dev/null; echo finished > MARKER", "finished\n"},
      // Does not: SIGTERM.
      {"trap 'echo terminated > MARKER; exit 1' TERM; : > READY; sleep 30 & wait", "terminated\n"},
      // Ignores SIGTERM too (and so does its sleep): SIGKILL.
      {"trap '' TERM; echo started > MARKER; : > READY; sleep 30", "started\n"},
  };
  for (const auto& c : cases) {
    std::string marker = dir_.Path("marker" + std::to_string(&c - cases));
    std::string ready = dir_.Path("ready" + std::to_string(&c - cases));
    std::string command = c.command;
    command.replace(command.find("MARKER"), 6, "'" + marker + "'");
    command.replace(command.find("READY"), 5, "'" + ready + "'");
    PrinterDevice printer("|" + command);
    EXPECT_TRUE(printer.WriteText("text"));
    ASSERT_TRUE(test_support::WaitForFile(ready)) << c.command;
    printer.CancelJob();
    EXPECT_TRUE(printer.Cancelled()) << c.command;
    EXPECT_FALSE(printer.JobOpen()) << c.command;
    EXPECT_TRUE(printer.EndJob()) << c.command;  // nothing open any more
    EXPECT_EQ(dir_.Read("marker" + std::to_string(&c - cases)), c.marker) << c.command;
  }
  PrinterDevice idle(dir_.Path("idle"));
  idle.CancelJob();  // no job: nothing happens
  EXPECT_FALSE(idle.Cancelled());
}

TEST_F(PrinterDeviceTest, AFifoThatNobodyReadsFailsAtOnce) {
  ASSERT_EQ(mkfifo(dir_.Path("fifo").c_str(), 0600), 0);
  PrinterDevice printer(dir_.Path("fifo"));
  EXPECT_FALSE(printer.WriteText("lost"));
  EXPECT_FALSE(printer.EndJob());
  EXPECT_NE(printer.FailureDetail().find("fifo"), std::string::npos) << printer.FailureDetail();
}

TEST(PrinterDestination, ComesFromZdtPrinterWithLpAsDefault) {
  {
    test_support::ScopedEnv unset("ZDT_PRINTER", nullptr);
    EXPECT_EQ(PrinterDevice::DestinationFromEnvironment(), "|lp");
  }
  struct Case {
    const char* value;
    const char* destination;
  } cases[] = {{"", "|lp"}, {"/dev/usb/lp0", "/dev/usb/lp0"}};
  for (const auto& c : cases) {
    test_support::ScopedEnv printer("ZDT_PRINTER", c.value);
    EXPECT_EQ(PrinterDevice::DestinationFromEnvironment(), c.destination) << c.value;
  }
  EXPECT_EQ(PrinterDevice("").Destination(), "|lp");
}

}  // namespace
}  // namespace host
