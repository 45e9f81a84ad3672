#include "host/terminal_backend.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace host {
namespace {

TEST(TerminalColourPair, ShouldGiveEveryVisibleColourItsOwnPairWithinTheTerminalsPairs) {
  for (bool sixteen : {false, true}) {
    // Which DOS colours each pair shows (with eight colours a bright
    // foreground is its dark one in bold, so they may share).
    std::map<int, std::pair<int, int>> shown;
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 8; ++b) {
        int pair = TerminalColourPair(f, b, sixteen);
        if (pair == 0) continue;
        EXPECT_GE(pair, 1);
        EXPECT_LE(pair, sixteen ? 128 : 63) << f << " on " << b;
        std::pair<int, int> colours{sixteen ? f : f & 7, b};
        auto [it, added] = shown.emplace(pair, colours);
        EXPECT_EQ(it->second, colours) << "pair " << pair << " for " << f << " on " << b;
      }
  }
  // Alike foreground and background: a blank.
  EXPECT_EQ(TerminalColourPair(7, 7, false), 0);
  EXPECT_EQ(TerminalColourPair(0, 0, true), 0);
  // Bright white hot letters on the grey menu bar stay visible with eight
  // colours too.
  EXPECT_NE(TerminalColourPair(15, 7, false), 0);
  EXPECT_NE(TerminalColourPair(15, 7, false), TerminalColourPair(0, 7, false));
  EXPECT_NE(TerminalColourPair(15, 7, true), 0);
}

}  // namespace
}  // namespace host
