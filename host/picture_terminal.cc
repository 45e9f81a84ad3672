#include "host/picture_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/environment.h"

namespace host {

namespace {

// The bytes that follow the first byte of a key's sequence arrive together;
// a pause this long ends the key.
constexpr int kSequenceGapMs = 25;

}  // namespace

PictureTerminalSize GetPictureTerminalSize() {
  PictureTerminalSize size;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.widthPixels = ws.ws_xpixel;
    size.heightPixels = ws.ws_ypixel;
  }
  return size;
}

void PictureTerminalWrite(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void PictureTerminalMoveTo(int row, int column) {
  PictureTerminalWrite("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void PictureTerminalBegin() {
  PictureTerminalWrite("\x1b[?1049h\x1b[?25l\x1b[2J\x1b[H");
  std::fflush(stdout);
}

void PictureTerminalEnd() {
  PictureTerminalWrite("\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l");
  std::fflush(stdout);
}

void PictureTerminalWaitForKey() {
  std::fflush(stdout);
  if (!StdinIsTerminal()) return;
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char buf[64];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  // The rest of an escape sequence (an extended key's second part).
  if (n > 0 && buf[0] == '\x1b') {
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    while (poll(&pfd, 1, kSequenceGapMs) > 0 && (pfd.revents & POLLIN)) {
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace host
