/*
 * Checks what the error traps leave on a headless screen and whether they end the program or carry
 * on. The show functions return, so their screens are inspected directly in the test process. The
 * traps that end the program run inside EXPECT_EXIT, which executes its statement in a child
 * process and checks exit status and standard error. The flag and ignore traps return to their
 * caller, so the test looks at the state they leave.
 */
#include "reader/toolkit/error_traps.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/basic_text.h"
#include "reader/toolkit/ui_test_support.h"

namespace zdt {
namespace {

using testing::HeadlessUi;

TEST(CriticalErrorScreen, ShouldShowTheFailureAndWaitForAKey) {
  HeadlessUi t;
  t.ui.commandCode = 13;
  t.ui.lastKey = 577;
  WriteAt(t.ui, 10, 10, "document text", 7, 1);
  std::vector<std::string> screenAtKey;
  // The rows are copied at the moment the key is taken, which shows that the message was complete
  // before the wait ended.
  t.display.OnKeyTaken([&](const host::DosKey&) {
    for (int r = 1; r <= 6; ++r) screenAtKey.push_back(host::RTrim(t.ui.screen.RowText(r)));
  });
  t.display.Keys("x");
  ShowCriticalErrorScreen(t.ui, 53, 0);
  EXPECT_EQ(screenAtKey, (std::vector<std::string>{"ZDT.EXE Critical Error in function - 13",
                                                   "Error Number is  9053", "Position  577",
                                                   "Press any key to exit", "", ""}));
  // Numbers carry their trailing blank.
  EXPECT_EQ(t.Text(2, 1, 22), "Error Number is  9053 ");
  EXPECT_EQ(t.Text(10, 10, 13), std::string(13, ' '));  // the screen was cleared
  EXPECT_TRUE(t.display.ScriptDone());
}

TEST(CriticalErrorScreen, ShouldShowTheLineWhenKnownAndLeaveOutAnUnsetPosition) {
  HeadlessUi t;
  t.ui.commandCode = -5;
  ShowCriticalErrorScreen(t.ui, 61, 120);  // nobody to press a key: no wait
  // The sign place holds a blank for 13 but the minus for -5, hence two hyphens in a row.
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(1)), "ZDT.EXE Critical Error in function --5");
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(2)), "Error Number is  9061");
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(3)), "Line  120");
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(4)), "Press any key to exit");
}

TEST(CriticalErrorTrap, ShouldEndTheProgramWithStatus2) {
  // The expected text is matched against standard error, so this also covers the lines the trap
  // repeats there.
  EXPECT_EXIT(
      {
        HeadlessUi t;
        WithCriticalErrorTrap(t.ui, [] { throw host::RunError(host::err::kFileNotFound, "x"); });
      },
      ::testing::ExitedWithCode(2), "Error Number is  9053");
}

TEST(CriticalErrorTrap, ShouldTakeTheLibrarysOwnFaultsToo) {
  EXPECT_EQ(FailureCodeOf(std::bad_alloc()), 7);
  EXPECT_EQ(FailureCodeOf(std::out_of_range("at")), 9);
  EXPECT_EQ(FailureCodeOf(std::length_error("too long")), 14);
  EXPECT_EQ(FailureCodeOf(std::overflow_error("big")), 6);
  EXPECT_EQ(FailureCodeOf(std::runtime_error("other")), 5);
  // Calling at(5) on two characters throws std::out_of_range, which is no RunError and reaches the
  // second catch: 9000 + 9 = 9009.
  EXPECT_EXIT(
      {
        HeadlessUi t;
        WithCriticalErrorTrap(t.ui, [] { (void)std::string("ab").at(5); });
      },
      ::testing::ExitedWithCode(2), "Error Number is  9009");
}

TEST(OutOfMemoryTrap, ShouldWriteItsTwoLinesAndEndAtOnce) {
  HeadlessUi t;
  ShowOutOfMemoryMessage(&t.ui);
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(1)), "Insufficient memory to run Zendrake");
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(2)), "Unload any TSRs or other programs and try again");
  EXPECT_EQ(host::RTrim(t.ui.screen.RowText(3)), "");
  EXPECT_EXIT(WithOutOfMemoryTrap(nullptr, [] { throw std::bad_alloc(); }),
              ::testing::ExitedWithCode(2), "");
}

TEST(FlagErrorTrap, ShouldSetTheFlagOnAFailureAndClearItOtherwise) {
  HeadlessUi t;
  // Starting from 99 shows that the trap resets the flag even when nothing fails.
  t.ui.errorFlag = 99;
  bool ran = false;
  FlagErrorTrap(t.ui, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(t.ui.errorFlag, 0);
  bool after = false;
  FlagErrorTrap(t.ui, [&] {
    throw host::RunError(host::err::kPermissionDenied, "write-protected");
    after = true;
  });
  EXPECT_EQ(t.ui.errorFlag, 99);
  EXPECT_FALSE(after);
  // The ignore trap: the failure is dropped and the program goes on.
  IgnoreErrorTrap([] { throw host::RunError(host::err::kFileNotFound, "ZDT.CFG"); });
  SUCCEED();
}

}  // namespace
}  // namespace zdt
