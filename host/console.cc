#include "host/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "host/codepage437.h"
#include "host/environment.h"

namespace host {

namespace {

void Raw(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }

}  // namespace

bool ConsoleIsTerminal() {
  static const bool terminal = StdoutIsTerminal();
  return terminal;
}

void ConsoleWrite(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // A line end keeps its effect; every other byte is shown as its glyph, as
    // the PC's screen showed it.  ESC, BS, CR and BEL too: a name in a message
    // must neither send the terminal a command nor overwrite what it shows.
    // The programs return to column 1 with ConsoleReturn, ring with
    // ConsoleBeep.
    if (c == '\n')
      out += static_cast<char>(c);
    else
      AppendUtf8(out, Cp437ToUnicode(c));
  }
  Raw(out);
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  Raw("\n");
}

void ConsoleReturn() { Raw("\r"); }

void ConsoleLocate(int row, int column) {
  if (!ConsoleIsTerminal()) return;
  Raw("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void ConsoleClearScreen() {
  if (ConsoleIsTerminal()) Raw("\x1b[2J\x1b[H");
}

void ConsoleShowCursor(bool visible) {
  if (ConsoleIsTerminal()) Raw(visible ? "\x1b[?25h" : "\x1b[?25l");
}

void ConsoleBeep() {
  Raw("\a");
  std::fflush(stdout);
}

void ConsoleFlush() { std::fflush(stdout); }

void ConsoleWriteBytes(std::string_view bytes) { Raw(bytes); }

void ConsoleWriteErrorBytes(std::string_view bytes) {
  std::fflush(stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

bool ConsoleReadLine(std::string& line) {
  std::fflush(stdout);
  // A line ends at CR LF, LF or a lone CR, as in text files.  Only input
  // that is not a terminal is looked at past a CR, since a terminal would
  // make the look wait for the next key.
  std::string raw;
  int c;
  bool any = false;
  while ((c = std::getchar()) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      if (!StdinIsTerminal()) {
        int next = std::getchar();
        if (next != '\n' && next != EOF) std::ungetc(next, stdin);
      }
      break;
    }
    raw += static_cast<char>(c);
  }
  if (!any) return false;
  if (!Utf8ToCp437(raw, line)) line = raw;
  return true;
}

void ConsoleWaitForKey() {
  std::fflush(stdout);
  if (!StdinIsTerminal()) return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char buf[16];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  (void)n;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace host
