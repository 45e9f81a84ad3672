// The terminal's clipboard, set the way terminal editors set it: by the
// OSC 52 sequence, which carries the text in base64 to the terminal the user
// sees (through ssh too), so that it can be pasted in any other program.
//
// Whether to send it: ZDT_CLIPBOARD=off never; otherwise when the terminal
// is known to take it (TERM beginning with xterm, which the terminals that
// take OSC 52 name themselves, tmux, screen, alacritty, foot or wezterm), or
// when the program runs in tmux ($TMUX) or GNU screen ($STY).
//
// Through a multiplexer: in tmux the sequence goes both as it is (tmux takes
// it and passes it on when its set-clipboard option is on) and wrapped for
// passthrough (for allow-passthrough on); either way the text is set once.
// GNU screen passes it on only wrapped, in pieces short enough for it.
#pragma once

#include <string>
#include <string_view>

namespace host {

enum class ClipboardRoute { kNone, kDirect, kTmux, kScreen };

// The route for these environment values (each "" when not set).
ClipboardRoute ChooseClipboardRoute(const std::string& term, const std::string& tmux,
                                    const std::string& sty, const std::string& zdtClipboard);
// Standard base64 with padding.
std::string Base64(std::string_view bytes);
// The bytes that set the clipboard to text (UTF-8) on this route; "" for
// kNone.
std::string ClipboardSequence(std::string_view utf8, ClipboardRoute route);
// The largest text sent, in bytes: terminals take a few hundred kilobytes
// at most and drop what is longer without a word.
constexpr size_t kClipboardLimit = 100000;

// Sets the terminal's clipboard to text (UTF-8) when the environment says
// it can be and standard output is a terminal.  True when the sequence was
// written; false when it was not (not supported, turned off, not a terminal,
// text longer than kClipboardLimit).  Safe to call while a full-screen
// program holds the terminal: the sequence moves nothing on the screen.
bool SetTerminalClipboard(std::string_view utf8);

}  // namespace host
