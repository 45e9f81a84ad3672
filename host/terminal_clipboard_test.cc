/*
 * Checks the clipboard bytes exactly and without a terminal, since the functions called take all
 * their input as arguments. The base64 cases come first, then the sequences that carry such text
 * on each route, then the choice of route from environment values.
 */
#include "host/terminal_clipboard.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Base64, ShouldEncodeWithPadding) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  EXPECT_EQ(Base64("foobar"), "Zm9vYmFy");
  // The explicit length keeps the trailing zero byte; as a plain C string the input would end
  // after two bytes and give "//4=".
  EXPECT_EQ(Base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(ClipboardSequence, ShouldCarryTheUtf8TextOnEachRoute) {
  // "Café" in UTF-8.
  const std::string text = "Caf\xc3\xa9";
  EXPECT_EQ(ClipboardSequence(text, ClipboardRoute::kDirect), "\x1b]52;c;Q2Fmw6k=\a");
  // Inside the passthrough wrapper the sequence's own escape byte is doubled.
  EXPECT_EQ(ClipboardSequence(text, ClipboardRoute::kTmux),
            "\x1b]52;c;Q2Fmw6k=\a"
            "\x1bPtmux;\x1b\x1b]52;c;Q2Fmw6k=\a\x1b\\");
  EXPECT_EQ(ClipboardSequence(text, ClipboardRoute::kNone), "");
  // GNU screen: pieces of at most 76 bytes, each wrapped.
  const std::string screen = ClipboardSequence(std::string(100, 'x'), ClipboardRoute::kScreen);
  const std::string plain = ClipboardSequence(std::string(100, 'x'), ClipboardRoute::kDirect);
  // Stops here if there is no second piece, as substr(76, 76) throws on a shorter string.
  ASSERT_GT(plain.size(), 76u);
  // 100 bytes make 136 base64 characters, 144 with the 7-byte prefix and the bell: pieces of 76
  // and 68, no third.
  EXPECT_EQ(screen, "\x1bP" + plain.substr(0, 76) + "\x1b\\" + "\x1bP" + plain.substr(76, 76) +
                        "\x1b\\" + (plain.size() > 152 ? "\x1bP" + plain.substr(152) + "\x1b\\" : ""));
}

TEST(ChooseClipboardRoute, ShouldFollowTheTerminalAndTheSwitch) {
  struct Case {
    const char *term, *tmux, *sty, *zdt;
    ClipboardRoute route;
  };
  // The rows also fix precedence: "off" beats everything, and a set tmux value beats a TERM of
  // "screen".
  const Case cases[] = {
      {"xterm-256color", "", "", "", ClipboardRoute::kDirect},
      {"xterm-kitty", "", "", "", ClipboardRoute::kDirect},
      {"alacritty", "", "", "", ClipboardRoute::kDirect},
      {"tmux-256color", "/tmp/tmux-1000/default,1,0", "", "", ClipboardRoute::kTmux},
      {"screen", "/tmp/tmux-1000/default,1,0", "", "", ClipboardRoute::kTmux},
      {"screen.xterm-256color", "", "1234.pts-0.host", "", ClipboardRoute::kScreen},
      {"linux", "", "", "", ClipboardRoute::kNone},
      {"vt100", "", "", "", ClipboardRoute::kNone},
      {"dumb", "", "", "", ClipboardRoute::kNone},
      {"xterm", "", "", "off", ClipboardRoute::kNone},
      {"tmux-256color", "/tmp/tmux", "", "off", ClipboardRoute::kNone},
      {"xterm", "", "", "on", ClipboardRoute::kDirect},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseClipboardRoute(c.term, c.tmux, c.sty, c.zdt), c.route)
        << c.term << " " << c.tmux << " " << c.sty << " " << c.zdt;
}

}  // namespace
}  // namespace host
