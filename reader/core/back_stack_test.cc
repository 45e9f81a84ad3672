/*
 * Overfills a stack by one place, then pops it past empty, checking which places are left.
 */
#include "reader/core/back_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace zdt {
namespace {

std::string Files(const BackStack& stack) {
  std::string out;
  for (int i = 1; i <= stack.Depth(); ++i) out += (i > 1 ? " " : "") + stack.At(i).file;
  return out;
}

TEST(BackStack, AFullStackDropsItsSecondOldestPlaceSoTheFirstSurvives) {
  BackStack stack;
  EXPECT_EQ(stack.TopFile(), "");
  for (int i = 1; i <= kBackStackSize; ++i)
    EXPECT_FALSE(stack.Push(Place{std::to_string(i), i, 1}));
  EXPECT_TRUE(stack.Push(Place{"26", 26, 1}));
  EXPECT_EQ(stack.Depth(), kBackStackSize);
  EXPECT_EQ(stack.At(1).file, "1");
  // The 26th push erased place 2, so place 3 has moved down into entry 2.
  EXPECT_EQ(stack.At(2).file, "3");
  EXPECT_EQ(stack.TopFile(), "26");
  stack.Pop();
  // Place 26 is popped, which leaves the 25th on top.
  EXPECT_EQ(stack.Top().cursorLine, 25);
  stack.KeepOldest();
  EXPECT_EQ(Files(stack), "1");
  stack.Pop();
  stack.Pop();  // nothing left to pop
  EXPECT_EQ(stack.Depth(), 0);
}

}  // namespace
}  // namespace zdt
