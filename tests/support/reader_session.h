// A whole reader session for tests: the reader's state on the headless
// display, in a fresh working directory that holds the book (book_), with
// TEMP, ZDT and ZDK unset and XDG_STATE_HOME in a fresh directory of its own
// (stateHome_: the work directory is its zdk/), and commands dispatched as
// the main loop would.
// It brings in the whole reader, start-up (StartReader) and the dispatcher
// included, for the tests of the views and the searches that run it.  Only
// tests include this.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/headless_backend.h"
#include "reader/app/main_loop.h"
#include "reader/app/startup.h"
#include "reader/core/reader_state.h"
#include "reader/toolkit/screen.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_directory.h"

namespace test_support {

class ReaderSession : public ::testing::Test {
 protected:
  ReaderSession()
      : temp_("TEMP", nullptr),
        zdt_("ZDT", nullptr),
        zdk_("ZDK", nullptr),
        stateEnv_("XDG_STATE_HOME", stateHome_.Dir().c_str()) {}

  // One pass of the main loop for a code that needs no further input.
  void Do(int code) {
    zdt::ShowHint(state_.ui, "");
    zdt::DispatchCommand(state_, code);
  }
  void CursorTo(int line, int column) {
    state_.view.cursorLine = line;
    state_.view.cursorCol = column;
  }
  // Follows the link that starts at (line, column).
  void Follow(int line, int column) {
    CursorTo(line, column);
    Do(zdt::key::kEnter);
  }
  std::string Row(int row) const { return state_.ui.screen.RowText(row); }

  ScopedEnv temp_, zdt_, zdk_;
  TempDirectory stateHome_{TempDirectory::kStay};
  ScopedEnv stateEnv_;
  TempDirectory book_;
  host::HeadlessBackend backend_;
  zdt::ReaderState state_{backend_};
};

}  // namespace test_support
