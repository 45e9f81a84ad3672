#include "reader/core/clipboard.h"

#include <gtest/gtest.h>

namespace zdt {
namespace {

// What other programs get on Copy: UTF-8, no link marks, no trailing
// blanks, lines joined by LF.
TEST(Clipboard, TheSelectionForOtherProgramsIsUtf8Lines) {
  Document document;
  document.AppendLine("Caf\x82 \xC9\xCD\xBB");
  document.AppendLine("a \x11link\x10 here   ");
  View view;
  view.selectionActive = true;
  view.selAnchorLine = 1;
  view.selAnchorCol = 1;
  view.cursorLine = 2;
  view.cursorCol = 1;
  EXPECT_EQ(SelectionAsUtf8(document, view), "Café ╔═╗\na link here");
  // Within one line: exactly its columns.
  view.selAnchorLine = 1;
  view.cursorLine = 1;
  view.cursorCol = 5;
  EXPECT_EQ(SelectionAsUtf8(document, view), "Café");
  view.selectionActive = false;
  EXPECT_EQ(SelectionAsUtf8(document, view), "");
}

}  // namespace
}  // namespace zdt
