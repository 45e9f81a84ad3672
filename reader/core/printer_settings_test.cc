/*
 * Saves the printer settings from one ReaderState and loads them into fresh ones, which share only
 * the work directory and the environment, as successive runs would. A second test loads a damaged
 * file written by hand.
 */
#include "reader/core/printer_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/headless_backend.h"
#include "reader/core/book_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace zdt {
namespace {

using test_support::ScopedEnv;
using test_support::TempDirectory;

class PrinterSettings : public ::testing::Test {
 protected:
  PrinterSettings() {
    book_.WriteLines("ZDT.TOC", {"\x1bTThe Book", "contents"});
    FindBookFiles(state_.files, "", "");
  }
  // The order of these members matters: temp_ needs the directory book_ made, and both variables
  // must be set before state_ is built, because ReaderState takes its printer destination from the
  // environment as it is constructed.
  TempDirectory book_;
  ScopedEnv temp_{"TEMP", book_.Dir().c_str()};
  ScopedEnv printerEnv_{"ZDT_PRINTER", nullptr};
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
};

TEST_F(PrinterSettings, TheTypeAndDestinationComeBackInTheNextRun) {
  // None kept yet: the defaults.
  LoadPrinterSettings(state_);
  EXPECT_EQ(state_.printerType, 0);
  EXPECT_EQ(state_.printer.Destination(), "|lp");

  state_.printerType = 5;
  state_.printer.SetDestination("|ps2pdf - out.pdf");
  SavePrinterSettings(state_);
  // The file turns up in the book's directory because TEMP points there.
  EXPECT_EQ(book_.Read("{ZDT}PRN.TMP"), "type=5\r\ndestination=|ps2pdf - out.pdf\r\n");
  struct stat st {};
  ASSERT_EQ(stat(book_.Path("{ZDT}PRN.TMP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  host::HeadlessBackend display;
  ReaderState next(display);
  FindBookFiles(next.files, "", "");
  LoadPrinterSettings(next);
  EXPECT_EQ(next.printerType, 5);
  EXPECT_EQ(next.printer.Destination(), "|ps2pdf - out.pdf");

  // ZDT_PRINTER names the destination of this run; the type still comes back.
  ScopedEnv printer("ZDT_PRINTER", "/dev/null");
  // Built after ZDT_PRINTER is set, so its constructor already takes /dev/null; loading then
  // leaves the saved destination aside.
  ReaderState third(display);
  FindBookFiles(third.files, "", "");
  LoadPrinterSettings(third);
  EXPECT_EQ(third.printerType, 5);
  EXPECT_EQ(third.printer.Destination(), "/dev/null");
}

TEST_F(PrinterSettings, ADamagedFileLosesOnlyWhatCannotBeRead) {
  // The empty destination is passed over and the one after it is used, so a bad line does not stop
  // the reading.
  book_.WriteLines("{ZDT}PRN.TMP", {"type=9", "colour=blue", "destination=", "destination=prn.out"});
  state_.printerType = 2;
  LoadPrinterSettings(state_);
  EXPECT_EQ(state_.printerType, 2);
  EXPECT_EQ(state_.printer.Destination(), "prn.out");
}

}  // namespace
}  // namespace zdt
