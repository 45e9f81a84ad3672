#include "host/printer_device.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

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
