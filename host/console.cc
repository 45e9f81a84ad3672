#include "host/console.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/codepage437.h"
#include "host/environment.h"

namespace host {

namespace {

// The first failure of a write to standard output (its errno), 0 while none.
int outputError = 0;

void NoteOutputFailure() {
  if (outputError == 0) outputError = errno != 0 ? errno : EIO;
}

void Raw(std::string_view s) {
  if (s.empty()) return;
  errno = 0;
  if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size()) NoteOutputFailure();
}

void FlushOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0) NoteOutputFailure();
}

// A terminal that cannot place the cursor gets plain lines, as a pipe does.
bool TerminalCanPlaceCursor() {
  const std::string term = GetEnvironment("TERM");
  return !term.empty() && term != "dumb";
}

}  // namespace

bool ConsoleIsTerminal() {
  static const bool terminal = StdoutIsTerminal() && TerminalCanPlaceCursor();
  return terminal;
}

bool ErrorIsDrawnScreen() {
  static const bool same = [] {
    if (!ConsoleIsTerminal() || isatty(STDERR_FILENO) != 1) return false;
    struct stat out, err;
    if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return false;
    return out.st_rdev == err.st_rdev;
  }();
  return same;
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
  if (!ConsoleIsTerminal()) return;
  Raw("\a");
  FlushOutput();
}

void ConsoleFlush() { FlushOutput(); }

void ConsoleWriteBytes(std::string_view bytes) { Raw(bytes); }

void ConsoleWriteErrorBytes(std::string_view bytes) {
  FlushOutput();
  // A message that cannot reach standard error has nowhere else to go.
  (void)std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  (void)std::fflush(stderr);
}

void ConsoleWriteMessage(std::string_view program, std::string_view text) {
  std::string line(program);
  if (!line.empty()) line += ": ";
  // A message may quote a name from the input: no byte of it reaches the
  // terminal as a control code.
  for (unsigned char c : text) AppendUtf8(line, Cp437ToUnicode(c));
  line += '\n';
  ConsoleWriteErrorBytes(line);
}

bool ConsoleOutputFailed() { return outputError != 0; }

bool ConsoleCloseOutput(std::string& why) {
  FlushOutput();
  if (std::ferror(stdout) && outputError == 0) outputError = EIO;
  errno = 0;
  if (std::fclose(stdout) != 0) NoteOutputFailure();
  if (outputError == 0) return true;
  why = std::strerror(outputError);
  return false;
}

bool ConsoleReadLine(std::string& line) {
  FlushOutput();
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
        if (next != '\n' && next != EOF) (void)std::ungetc(next, stdin);  // one byte back always fits
      }
      break;
    }
    raw += static_cast<char>(c);
  }
  if (!any) return false;
  if (!Utf8ToCp437(raw, line)) line = raw;
  return true;
}

bool ConsoleWaitsForKey() { return StdinIsTerminal() && ConsoleIsTerminal(); }

void ConsoleWaitForKey() {
  FlushOutput();
  if (!ConsoleWaitsForKey()) return;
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
