// Test support: a whole reader session on the headless display over a
// temporary book directory, with TEMP, ZDT and ZDK unset, and commands
// dispatched as the main loop would.  Only tests include this.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/headless_backend.h"
#include "reader/core/main_loop.h"
#include "reader/core/reader_state.h"
#include "reader/core/test_book.h"
#include "reader/toolkit/screen.h"

namespace zdt::testing {

class ReaderSession : public ::testing::Test {
 protected:
  ReaderSession() : temp_("TEMP", nullptr), zdt_("ZDT", nullptr), zdk_("ZDK", nullptr) {}

  // One pass of the main loop for a code that needs no further input.
  void Do(int code) {
    ShowHint(state_.ui, "");
    DispatchCommand(state_, code);
  }
  void CursorTo(int line, int column) {
    state_.cursorLine = line;
    state_.cursorCol = column;
  }
  // Follows the link that starts at (line, column).
  void Follow(int line, int column) {
    CursorTo(line, column);
    Do(key::kEnter);
  }
  std::string Row(int row) const { return state_.ui.screen.RowText(row); }

  ScopedEnv temp_, zdt_, zdk_;
  TempBook book_;
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
};

}  // namespace zdt::testing
