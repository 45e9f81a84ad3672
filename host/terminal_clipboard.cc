/*
 * Sets the clipboard by writing an OSC 52 escape sequence, with the text in Base64, to the
 * terminal. SetTerminalClipboard chooses a route from the environment, and ClipboardSequence wraps
 * the bytes to suit it. A true result means only that the bytes were written, since no reply is
 * read.
 */
#include "host/terminal_clipboard.h"

#include <unistd.h>

#include "host/environment.h"
#include "host/files.h"

namespace host {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// GNU screen keeps at most a few hundred bytes of a passed-through string.
constexpr size_t kScreenPiece = 76;


}  // namespace

ClipboardRoute ChooseClipboardRoute(const std::string& term, const std::string& tmux,
                                    const std::string& sty, const std::string& zdtClipboard) {
  if (zdtClipboard == "off") return ClipboardRoute::kNone;
  // TMUX and STY come before TERM, because a TERM of "tmux" or "screen" would otherwise pick the
  // unwrapped form.
  if (!tmux.empty()) return ClipboardRoute::kTmux;
  if (!sty.empty()) return ClipboardRoute::kScreen;
  for (std::string_view known : {"xterm", "tmux", "screen", "alacritty", "foot", "wezterm"})
    if (StartsWith(term, known)) return ClipboardRoute::kDirect;
  return ClipboardRoute::kNone;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast keeps a byte of 0x80 or more from being sign-extended into the higher bits.
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    // For "M" (0x4D) value is 0x4D0000: digits 19 and 16 give "TQ", and the two missing bytes give
    // "==".
    out += kDigits[(value >> 18) & 63];
    out += kDigits[(value >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(value >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[value & 63] : '=';
  }
  return out;
}

std::string ClipboardSequence(std::string_view utf8, ClipboardRoute route) {
  // Ending in BEL, not ESC \, matters: that pair would close the screen wrapper early.
  std::string plain = "\x1b]52;c;" + Base64(utf8) + "\a";
  switch (route) {
    case ClipboardRoute::kNone:
      return {};
    case ClipboardRoute::kDirect:
      return plain;
    case ClipboardRoute::kTmux: {
      std::string wrapped = "\x1bPtmux;";
      for (char c : plain) {
        if (c == '\x1b') wrapped += '\x1b';  // an Esc inside is doubled
        wrapped += c;
      }
      // The plain form is for tmux itself, the wrapped one for the terminal outside it.
      return plain + wrapped + "\x1b\\";
    }
    case ClipboardRoute::kScreen: {
      std::string wrapped;
      // A sequence of 200 bytes goes out as pieces of 76, 76 and 48, each in its own wrapper.
      for (size_t at = 0; at < plain.size(); at += kScreenPiece)
        wrapped += "\x1bP" + plain.substr(at, kScreenPiece) + "\x1b\\";
      return wrapped;
    }
  }
  return {};
}

bool SetTerminalClipboard(std::string_view utf8) {
  if (utf8.size() > kClipboardLimit || !StdoutIsTerminal()) return false;
  const ClipboardRoute route =
      ChooseClipboardRoute(GetEnvironment("TERM"), GetEnvironment("TMUX"), GetEnvironment("STY"),
                           GetEnvironment("ZDT_CLIPBOARD"));
  if (route == ClipboardRoute::kNone) return false;
  return WriteDescriptor(STDOUT_FILENO, ClipboardSequence(utf8, route)) == 0;
}

}  // namespace host
