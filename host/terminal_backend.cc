#include "host/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

// ncurses defines macros named like common words; keep it last.
#include <curses.h>
#include <term.h>

#include "host/codepage437.h"
#include "host/environment.h"
#include "host/terminal_signals.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// How long a look that found the terminal silent stands for, and how often
// a question whether input may be waiting reads the clock.  A key is seen
// within about kSilentFor plus kAsksPerClock lines of a search.
constexpr std::chrono::milliseconds kSilentFor{1};
constexpr int kAsksPerClock = 16;

// DOS colour number -> the terminal's (ANSI order: 1 red, 4 blue).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Bracketed paste: a terminal's paste arrives between ESC [200~ and ESC
// [201~, so that the reader takes it whole (or refuses it whole) rather than
// as typed keys and commands.
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
// Cursor shapes.  DECSCUSR (xterm and most others): 1 blinking block, 3
// blinking underline, 0 the terminal's own.  The Linux console has its own
// form: 6 a full block, 3 the lower third, 0 its default.
struct CursorShapes {
  const char* block;
  const char* low;
  const char* normal;
};
constexpr CursorShapes kDecCursors = {"\x1b[1 q", "\x1b[3 q", "\x1b[0 q"};
constexpr CursorShapes kLinuxCursors = {"\x1b[?6c", "\x1b[?3c", "\x1b[?0c"};

// The Linux console's modifier state (TIOCLINUX subcode 6, the kernel's
// shift_state: bit 0 Shift, bit 1 AltGr, bit 2 Ctrl, bit 3 Alt) as BIOS
// shift flags, or -1 when fd is not a virtual console.  The console sends
// the same bytes for Up and Shift+Up, and for Tab and Shift+Tab, so this is
// the only way to tell them apart there, as the BIOS keyboard could.
int ConsoleShiftFlags(int fd) {
  char request = 6;
  if (ioctl(fd, TIOCLINUX, &request) != 0) return -1;
  unsigned char state = static_cast<unsigned char>(request);
  return ((state & 1) ? 2 : 0) | ((state & 4) ? 4 : 0);
}

std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// The milliseconds from now until when, one more than the whole ones so
// that a wait of that long ends past it; 0 once it has passed.
int MsUntil(Clock::time_point now, Clock::time_point when) {
  if (now >= when) return 0;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count()) +
         1;
}

void WriteRaw(const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

int TerminalColourPair(int fore, int back, bool sixteen) {
  fore &= 15;
  back &= 7;
  if (sixteen) return fore == back ? 0 : 1 + fore * 8 + back;
  int f = fore & 7;
  if (f != back) return 1 + f * 7 + (back < f ? back : back - 1);  // 1-56
  // A bright foreground on its own dark colour shows on the PC (bright
  // white hot letters on the grey menu bar), and in bold here.  Grey on
  // black is the one such pair that 63 cannot hold; it shows as a blank.
  if (fore >= 8 && back != 0) return 56 + back;  // 57-63
  return 0;
}

struct TerminalBackend::Impl {
  SCREEN* screen = nullptr;
  TerminalModes modes;
  bool closed = false;
  bool suspended = false;
  bool mouse = false;
  bool consoleModifiers = false;  // a Linux virtual console answers TIOCLINUX
  CursorShapes cursors = kDecCursors;
  // Colours: 16 foregrounds of their own, or 8 with bold for the bright ones.
  bool colours = false;
  bool sixteen = false;
  // What the terminal shows now.
  std::array<ScreenCell, kScreenRows * kScreenColumns> shown{};
  bool shownValid = false;
  std::uint64_t shownVersion = 0;
  CursorState shownCursor;
  bool cursorShapeSent = false;
  bool tooSmall = false;
  int smallRows = 0, smallColumns = 0;
  // Where the grid stands on the terminal (its middle, when it is larger);
  // mouse reports are moved from there onto the grid.
  GridPlace place;
  // Input bytes not yet decoded (the start of a sequence), and since when.
  std::string pending;
  Clock::time_point pendingSince;
  // When a look without waiting last found the terminal silent.  Cancel
  // polling asks after every line of a long job; asking the terminal again
  // within a millisecond cannot find a key a person has pressed, and the
  // system call per line was most of a full-text search's time.
  Clock::time_point lastSilentLook;
  // Questions DeviceMayHaveInput answered from the last clock reading:
  // even the clock costs more than a line of a search, so it is read once
  // in kAsksPerClock questions.
  int asksSinceClock = 0;

  // Nothing can be waiting that a look would find: no sequence being cut,
  // no signal noted, and the terminal found silent under a millisecond ago.
  bool RecentlySilent(Clock::time_point now) const {
    return pending.empty() && PendingTerminationSignal() == 0 && now - lastSilentLook < kSilentFor;
  }
  std::function<void()> terminationAction;
  bool terminating = false;

  // The next Show writes every cell and the cursor's shape again.
  void RepaintAll() {
    shownValid = false;
    cursorShapeSent = false;
    clearok(curscr, TRUE);
  }

  MouseOnGrid onGrid;
  void Deliver(InputEvent event, std::deque<InputEvent>& out) {
    if (event.kind == InputEvent::Kind::kMouse && !onGrid.Place(event.mouse, place)) return;
    out.push_back(event);
  }

  // Decodes the complete events at the front of pending; a sequence that may
  // still be cut stays.
  void DecodePending(std::deque<InputEvent>& out) {
    while (!pending.empty()) {
      DecodeStep step = DecodeInput(pending, false);
      if (step.partial) break;
      if (step.event) Deliver(*step.event, out);
      pending.erase(0, step.consumed);
      pendingSince = Clock::now();
    }
  }

  // When a cut sequence in pending is given up waiting for its rest (an Esc
  // that nothing follows is the Esc key).
  Clock::time_point LoneEscapeEnd() const {
    return pendingSince + std::chrono::milliseconds(kLoneEscapeMs);
  }
  // The wait is over: pending is decoded as it stands.
  void DecodeCutPending(Clock::time_point now, std::deque<InputEvent>& out) {
    DecodeStep step = DecodeInput(pending, true);
    if (step.event) Deliver(*step.event, out);
    pending.erase(0, step.consumed == 0 ? pending.size() : step.consumed);
    pendingSince = now;
  }

  enum class Looked { kAgain, kDone, kTerminalGone };
  // Waits up to waitMs (-1: no limit) for the terminal or a signal's
  // wake-up and reads what the terminal has sent.  kAgain: there may be
  // something to decode; kDone: the wait is over without it.
  Looked WaitAndRead(int waitMs, Clock::time_point now, bool cut) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    int ready = poll(fds, TerminalWakeFd() >= 0 ? 2 : 1, waitMs);
    if (ready == 0 && waitMs == 0) lastSilentLook = now;
    if (ready < 0) return errno == EINTR ? Looked::kAgain : Looked::kDone;
    if (ready == 0)  // with a cut sequence: the lone-Esc time is up
      return cut && Clock::now() >= LoneEscapeEnd() ? Looked::kAgain : Looked::kDone;
    if (fds[1].revents & POLLIN) DrainTerminalWake();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !ReadTerminal())
      return Looked::kTerminalGone;
    return Looked::kAgain;
  }
  // Appends what the terminal has sent to pending; false when it is gone.
  bool ReadTerminal() {
    char buffer[4096];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      if (pending.empty()) pendingSince = Clock::now();
      pending.append(buffer, static_cast<size_t>(n));
      return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
  }
};

std::unique_ptr<TerminalBackend> OpenTerminalBackend(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "the reader needs a terminal: standard input and output must be one";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  TerminalBackend::Impl& t = *backend->impl_;
  t.modes.fd = STDOUT_FILENO;
  tcgetattr(STDIN_FILENO, &t.modes.original);
  // The handlers first: curses leaves a SIGWINCH handler that is there alone.
  TerminalWakeFd();
  t.screen = newterm(nullptr, stdout, stdin);
  if (t.screen == nullptr) {
    error = "the terminal type (TERM) is unknown to curses";
    return nullptr;
  }
  set_term(t.screen);
  // The grid is drawn by placing the cursor; a terminal that cannot (TERM
  // dumb, an editor's shell buffer) would show nothing at all.
  if (Capability("cup").empty()) {
    error = "the terminal (TERM=" + GetEnvironment("TERM") + ") cannot show the reader's screen";
    endwin();
    delscreen(t.screen);
    t.screen = nullptr;
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  typeahead(-1);  // never cut an update short to look at input
  meta(stdscr, TRUE);
  curs_set(0);
  // Raw input: no signal keys, no flow control, no literal-next, 8 bits.
  termios program;
  tcgetattr(STDIN_FILENO, &program);
  program.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  program.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO);
  program.c_cc[VMIN] = 1;
  program.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &program);
  def_prog_mode();
  t.modes.program = program;

  if (has_colors()) {
    start_color();
    t.colours = true;
    t.sixteen = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 8; ++b) {
        int pair = TerminalColourPair(f, b, t.sixteen);
        if (pair <= 0 || pair >= COLOR_PAIRS) continue;
        int fc = kAnsiOfDos[f & 7] + (t.sixteen && f >= 8 ? 8 : 0);
        init_pair(static_cast<short>(pair), static_cast<short>(fc),
                  static_cast<short>(kAnsiOfDos[b]));
      }
  }

  if (GetEnvironment("TERM").rfind("linux", 0) == 0) t.cursors = kLinuxCursors;
  t.consoleModifiers = ConsoleShiftFlags(STDIN_FILENO) >= 0;
  t.mouse = GetEnvironment("ZDT_MOUSE") != "0" && !Capability("kmous").empty();
  backend->Mouse().SetEnabled(t.mouse);
  t.modes.restoreBytes = std::string(kPasteOff) + (t.mouse ? kMouseOff : "") + t.cursors.normal +
                         Capability("cnorm") + Capability("sgr0") + Capability("rmcup");
  t.modes.enterBytes = Capability("smcup") + (t.mouse ? kMouseOn : "") + kPasteOn;
  HoldTerminal(t.modes);
  if (t.mouse) WriteRaw(kMouseOn);
  WriteRaw(kPasteOn);
  return backend;
}

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {}

TerminalBackend::~TerminalBackend() { Close(); }

void TerminalBackend::Beep() {
  if (impl_->closed || impl_->suspended) return;
  WriteRaw("\a");
}

void TerminalBackend::Suspend() {
  Impl& t = *impl_;
  if (t.closed || t.suspended) return;
  if (t.mouse) WriteRaw(kMouseOff);
  WriteRaw(kPasteOff);
  WriteRaw(t.cursors.normal);
  def_prog_mode();
  endwin();
  ReleaseTerminal(true);
  t.suspended = true;
}

void TerminalBackend::Resume() {
  Impl& t = *impl_;
  if (t.closed || !t.suspended) return;
  t.suspended = false;
  reset_prog_mode();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &t.modes.program);
  HoldTerminal(t.modes);
  if (t.mouse) WriteRaw(kMouseOn);
  WriteRaw(kPasteOn);
  // The child may have taken the release of a button, and has drawn over
  // everything.
  Mouse().ReleaseAll();
  t.RepaintAll();
}

void TerminalBackend::Close() {
  Impl& t = *impl_;
  if (t.closed) return;
  t.closed = true;
  if (t.screen == nullptr) return;
  if (!t.suspended) {
    if (t.mouse) WriteRaw(kMouseOff);
    WriteRaw(kPasteOff);
    curs_set(1);
    endwin();
    WriteRaw(t.cursors.normal);
  }
  ReleaseTerminal(false);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &t.modes.original);
  delscreen(t.screen);
  t.screen = nullptr;
}

int TerminalBackend::HeldModifiers() {
  if (!impl_->consoleModifiers) return -1;
  return ConsoleShiftFlags(STDIN_FILENO);
}

void TerminalBackend::SetTerminationAction(std::function<void()> action) {
  impl_->terminationAction = std::move(action);
}

void TerminalBackend::Show(const ScreenModel& screen) {
  Impl& t = *impl_;
  if (t.closed || t.suspended) return;
  if (LINES < kScreenRows || COLS < kScreenColumns) {
    if (!t.tooSmall || t.smallRows != LINES || t.smallColumns != COLS) {
      t.tooSmall = true;
      t.smallRows = LINES;
      t.smallColumns = COLS;
      attrset(A_NORMAL);
      erase();
      std::string request = "Please enlarge the terminal to 80 x 25 (now " + std::to_string(COLS) +
                            " x " + std::to_string(LINES) + ")";
      mvaddnstr(0, 0, request.c_str(), COLS);
      curs_set(0);
      refresh();
    }
    t.shownValid = false;
    t.place = GridPlace{};
    return;
  }
  if (t.tooSmall) {
    t.tooSmall = false;
    erase();
    t.shownValid = false;
  }
  if (GridPlace place = PlaceGrid(LINES, COLS); place != t.place) {
    // Moved to the middle of a terminal of another size: the cells around
    // it are blank, and everything is written again where it now stands.
    t.place = place;
    attrset(A_NORMAL);
    erase();
    t.shownValid = false;
  }
  const int rowOffset = t.place.rowOffset, columnOffset = t.place.columnOffset;
  if (t.shownValid && t.shownVersion == screen.Version()) return;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      ScreenCell cell = screen.At(r, c);
      ScreenCell& old = t.shown[(r - 1) * kScreenColumns + (c - 1)];
      if (t.shownValid && old == cell) continue;
      old = cell;
      int fore = ForegroundOf(cell.attribute), back = BackgroundOf(cell.attribute);
      unsigned char byte = cell.byte;
      attr_t attributes = A_NORMAL;
      short pair = 0;
      if (t.colours) {
        int p = TerminalColourPair(fore, back, t.sixteen);
        if (p == 0) {
          // Invisible on the PC too: a blank in another pair of that
          // background.
          byte = ' ';
          fore = back == 0 ? 7 : 0;
          p = TerminalColourPair(fore, back, t.sixteen);
        }
        pair = static_cast<short>(p < COLOR_PAIRS ? p : 0);
        if (!t.sixteen && (fore & 8)) attributes |= A_BOLD;
      } else {
        if (back != 0) attributes |= A_REVERSE;
        if (fore & 8) attributes |= A_BOLD;
      }
      wchar_t text[2] = {static_cast<wchar_t>(byte == 0 ? U' ' : Cp437ToUnicode(byte)), 0};
      cchar_t wide;
      setcchar(&wide, text, attributes, pair, nullptr);
      mvadd_wch(rowOffset + r - 1, columnOffset + c - 1, &wide);
    }
  }
  const CursorState& cursor = screen.Cursor();
  if (cursor.visible) {
    move(rowOffset + cursor.row - 1, columnOffset + cursor.column - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
  if (cursor.visible && (!t.cursorShapeSent || cursor.startLine != t.shownCursor.startLine ||
                         cursor.endLine != t.shownCursor.endLine)) {
    WriteRaw(cursor.startLine >= 4 ? t.cursors.low : t.cursors.block);
    t.cursorShapeSent = true;
  }
  t.shownCursor = cursor;
  t.shownValid = true;
  t.shownVersion = screen.Version();
}

void TerminalBackend::Terminate(int sig) {
  Impl& t = *impl_;
  if (t.terminating) return;  // the termination action itself reads input
  t.terminating = true;
  if (t.terminationAction) t.terminationAction();
  Close();
  EndBySignal(sig);
}

void TerminalBackend::Resized() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  impl_->RepaintAll();
  if (AttachedScreen() != nullptr) Show(*AttachedScreen());
}

bool TerminalBackend::DeviceMayHaveInput() {
  Impl& t = *impl_;
  if (t.closed) return false;
  if (!t.pending.empty() || PendingTerminationSignal() != 0) return true;
  if (++t.asksSinceClock < kAsksPerClock) return false;
  t.asksSinceClock = 0;
  return !t.RecentlySilent(Clock::now());
}

void TerminalBackend::ReadEvents(int timeoutMs, std::deque<InputEvent>& out) {
  Impl& t = *impl_;
  if (t.closed) return;
  const Clock::time_point start = Clock::now();
  if (timeoutMs == 0 && t.RecentlySilent(start)) return;
  Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  size_t before = out.size();
  for (;;) {
    if (int sig = PendingTerminationSignal(); sig != 0) Terminate(sig);
    if (TakeResizeRequest()) Resized();
    t.DecodePending(out);
    if (out.size() > before) return;
    Clock::time_point now = Clock::now();
    bool cut = !t.pending.empty();
    if (cut && now >= t.LoneEscapeEnd()) {
      t.DecodeCutPending(now, out);
      continue;
    }
    // How long to wait now: for the rest of a cut sequence, then for the
    // caller's time.
    int waitMs = timeoutMs < 0 ? -1 : MsUntil(now, deadline);
    if (cut) {
      int escapeMs = MsUntil(now, t.LoneEscapeEnd());
      if (waitMs < 0 || escapeMs < waitMs) waitMs = escapeMs;
    }
    if (waitMs == 0 && !cut && now - t.lastSilentLook < kSilentFor) return;
    switch (t.WaitAndRead(waitMs, now, cut)) {
      case Impl::Looked::kAgain:
        continue;
      case Impl::Looked::kDone:
        return;
      case Impl::Looked::kTerminalGone:
        Terminate(SIGHUP);  // as a hang-up would
        return;
    }
  }
}

}  // namespace host
