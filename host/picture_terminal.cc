#include "host/picture_terminal.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/environment.h"

namespace host {

namespace {

// The bytes that follow the first byte of a key's sequence arrive together;
// a pause this long ends the key.
constexpr int kSequenceGapMs = 25;
// Output goes out in blocks this size, so that a key or a signal stops a
// picture that a slow connection is still carrying.
constexpr size_t kWriteBlockBytes = 16384;

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
  return set;
}

bool Readable(int fd) {
  if (fd < 0) return false;
  pollfd pfd{fd, POLLIN, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLIN | POLLHUP | POLLERR));
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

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

bool InsideTerminalMultiplexer() {
  const std::string term = GetEnvironment("TERM");
  return !GetEnvironment("TMUX").empty() || !GetEnvironment("STY").empty() ||
         StartsWith(term, "tmux") || StartsWith(term, "screen");
}

namespace {

// The flow control found at TurnFlowControlOff, given back at exit.
tcflag_t savedFlowControl = 0;

void GiveFlowControlBack() {
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag |= savedFlowControl;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

void TurnFlowControlOff() {
  termios modes;
  if (!StdinIsTerminal() || tcgetattr(STDIN_FILENO, &modes) != 0) return;
  const tcflag_t flow = IXON | IXOFF;
  if ((modes.c_iflag & flow) == 0) return;
  static bool registered = false;
  savedFlowControl |= modes.c_iflag & flow;
  modes.c_iflag &= ~flow;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) return;
  if (!registered) (void)std::atexit(GiveFlowControlBack);  // at worst a signal gives it back
  registered = true;
}

PictureTerminal::PictureTerminal() {
  const sigset_t signals = TerminationSignals();
  sigprocmask(SIG_BLOCK, &signals, &savedMask_);
  signalFd_ = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  (void)std::fflush(stdout);
  if (StdinIsTerminal() && tcgetattr(STDIN_FILENO, &savedModes_) == 0) {
    termios raw = savedModes_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawKeys_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  WriteAll("\x1b[?1049h\x1b[?25l\x1b[2J\x1b[H");
}

PictureTerminal::~PictureTerminal() {
  // A picture cut inside its image sequence is ended by the string
  // terminator, or the terminal would take what follows as image data.
  if (cut_) WriteAll("\x1b\\");
  WriteAll("\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l");
  // With the flow control of before TurnFlowControlOff: a signal held back
  // ends the program below, without its exit's clean-up.
  savedModes_.c_iflag |= savedFlowControl;
  if (rawKeys_) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
  if (signalFd_ >= 0) close(signalFd_);
  // A signal held back ends the program here, with the terminal as it was.
  sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
}

bool PictureTerminal::StopRequested() {
  if (!stopped_) stopped_ = Readable(signalFd_) || (rawKeys_ && Readable(STDIN_FILENO));
  return stopped_;
}

bool PictureTerminal::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool PictureTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view block = bytes.substr(0, kWriteBlockBytes);
    if (StopRequested() || !WriteAll(block)) {
      stopped_ = cut_ = true;
      return false;
    }
    bytes.remove_prefix(block.size());
  }
  return true;
}

void PictureTerminal::WriteClosing(std::string_view bytes) {
  if (cut_) WriteAll("\x1b\\");
  cut_ = false;
  WriteAll(bytes);
}

bool PictureTerminal::MoveTo(int row, int column) {
  return Write("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void PictureTerminal::WaitForKey() {
  if (!rawKeys_) return;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  for (;;) {
    int ready = poll(fds, signalFd_ >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (signalFd_ >= 0 && (fds[1].revents & POLLIN))) return;
    if (fds[0].revents) break;
  }
  char buf[64];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  // The rest of an escape sequence (an extended key's second part).
  if (n > 0 && buf[0] == '\x1b') {
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    while (poll(&pfd, 1, kSequenceGapMs) > 0 && (pfd.revents & POLLIN)) {
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;
    }
  }
}

}  // namespace host
