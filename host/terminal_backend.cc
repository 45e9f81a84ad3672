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
#include <langinfo.h>
#include <string>
#include <vector>

// ncurses defines macros named like common words; keep it last.
#include <curses.h>
#include <term.h>
// term.h names capabilities by macros; these two are words of this file.
#undef columns
#undef lines

#include "host/codepage437.h"
#include "host/environment.h"
#include "host/terminal_look.h"
#include "host/terminal_signals.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// How long a look that found the terminal silent stands for, and how often
// a question whether input may be waiting reads the clock.  A key is seen
// within about kSilentFor plus kAsksPerClock lines of a search.
constexpr std::chrono::milliseconds kSilentFor{1};
constexpr int kAsksPerClock = 16;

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

constexpr int kCtrlZ = 26;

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
  // terminfo answers (char*)-1 for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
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

struct TerminalBackend::Impl {
  SCREEN* screen = nullptr;
  TerminalModes modes;
  bool closed = false;
  bool suspended = false;
  bool mouse = false;
  bool consoleModifiers = false;  // a Linux virtual console answers TIOCLINUX
  CursorShapes cursors = kDecCursors;
  // Glyphs and colours as the locale and the terminal can show them.
  TerminalLook look;
  // What the terminal shows now, cell by cell of the grid.
  std::vector<ScreenCell> shown;
  GridSize shownGrid;
  bool shownValid = false;
  std::uint64_t shownVersion = 0;
  CursorState shownCursor;
  bool cursorShapeSent = false;
  bool tooSmall = false;
  GridSize smallSize;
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
  std::function<void(int)> terminationAction;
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
    if (event.kind == InputEvent::Kind::kKey && event.key.ascii == kCtrlZ) {
      // Raw input takes the suspend key from the terminal's driver; it
      // does here what the driver would: stop the job, the whole process
      // group.  The handler of SIGTSTP gives the terminal back before the
      // stop and takes it again, with a repaint, after fg.
      kill(0, SIGTSTP);
      return;
    }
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
  // Without the locale the glyphs fall back to their ASCII stand-ins.
  (void)std::setlocale(LC_ALL, "");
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

  t.look.unicode = CodesetIsUtf8(nl_langinfo(CODESET));
  t.look.colours = ColourDepth::kNone;
  // With NO_COLOR curses is not even asked for colours: starting them
  // sends the terminal colour sequences of its own.
  const std::string noColour = GetEnvironment("NO_COLOR");
  if (has_colors() && noColour.empty()) {
    start_color();
    t.look.colours = ChooseColourDepth(COLORS, COLOR_PAIRS, noColour);
  }
  if (t.look.colours != ColourDepth::kNone) {
    const bool sixteen = t.look.colours != ColourDepth::kEight;
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 8; ++b) {
        int pair = TerminalColourPair(f, b, sixteen);
        if (pair <= 0 || pair >= COLOR_PAIRS) continue;
        init_pair(static_cast<short>(pair), static_cast<short>(TerminalColourOf(f, t.look.colours)),
                  static_cast<short>(TerminalColourOf(b, t.look.colours)));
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

void TerminalBackend::SetTerminationAction(const std::function<void(int)>& action) {
  impl_->terminationAction = action;
}

GridSize TerminalBackend::TerminalSize() {
  return GridSize{LINES > 0 ? LINES : 1, COLS > 0 ? COLS : 1};
}

void TerminalBackend::EndRequested(int sig) { Terminate(sig); }

void TerminalBackend::Show(const ScreenModel& screen) {
  Impl& t = *impl_;
  if (t.closed || t.suspended) return;
  const GridSize terminal = TerminalSize();
  if (TerminalTooSmall(terminal)) {
    if (!t.tooSmall || t.smallSize != terminal) {
      t.tooSmall = true;
      t.smallSize = terminal;
      attrset(A_NORMAL);
      erase();
      std::vector<std::string> request = EnlargeRequestLines(terminal);
      for (int i = 0; i < terminal.rows && i < static_cast<int>(request.size()); ++i)
        mvaddnstr(i, 0, request[static_cast<size_t>(i)].c_str(), terminal.columns);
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
  if (GridPlace place = PlaceGrid(terminal.rows, terminal.columns, screen.Size());
      place != t.place) {
    // Moved to the middle of a terminal of another size, or a grid of
    // another size: the cells around it are blank, and everything is
    // written again where it now stands.
    t.place = place;
    attrset(A_NORMAL);
    erase();
    t.shownValid = false;
  }
  if (t.shownGrid != screen.Size() || t.shown.empty()) {
    t.shownGrid = screen.Size();
    t.shown.assign(static_cast<size_t>(t.shownGrid.rows) * t.shownGrid.columns, ScreenCell{});
    t.shownValid = false;
  }
  if (t.shownValid && t.shownVersion == screen.Version()) return;
  const int gridColumns = screen.Columns();
  std::vector<unsigned char> bytes(static_cast<size_t>(gridColumns));
  for (int r = 1; r <= screen.Rows(); ++r) {
    const int terminalRow = t.place.TerminalRowOf(r);
    if (terminalRow < 1 || terminalRow > terminal.rows) continue;
    bool changed = !t.shownValid;
    for (int c = 1; c <= gridColumns; ++c) {
      ScreenCell cell = screen.At(r, c);
      bytes[static_cast<size_t>(c - 1)] = cell.byte;
      ScreenCell& old = t.shown[static_cast<size_t>(r - 1) * gridColumns + (c - 1)];
      if (!(old == cell)) changed = true;
      old = cell;
    }
    // A row is written whole when anything on it changed: a link's marks
    // decide how the cells between them show.
    if (!changed) continue;
    const std::vector<bool> link = LinkCells(bytes);
    for (int c = 1; c <= gridColumns; ++c) {
      const int terminalColumn = t.place.columnOffset + c;
      if (terminalColumn > terminal.columns) break;
      CellShow show = ShowCell(screen.At(r, c), link[static_cast<size_t>(c - 1)], t.look);
      attr_t attributes = A_NORMAL;
      if (show.bold) attributes |= A_BOLD;
      if (show.reverse) attributes |= A_REVERSE;
      if (show.underline) attributes |= A_UNDERLINE;
      const short pair = static_cast<short>(show.pair < COLOR_PAIRS ? show.pair : 0);
      wchar_t text[2] = {static_cast<wchar_t>(show.glyph), 0};
      cchar_t wide;
      setcchar(&wide, text, attributes, pair, nullptr);
      mvadd_wch(terminalRow - 1, terminalColumn - 1, &wide);
    }
  }
  const CursorState& cursor = screen.Cursor();
  const int cursorRow = t.place.TerminalRowOf(cursor.row);
  const int cursorColumn = t.place.columnOffset + cursor.column;
  const bool cursorShown = cursor.visible && cursorRow >= 1 && cursorRow <= terminal.rows &&
                           cursor.column >= 1 && cursor.column <= gridColumns &&
                           cursorColumn <= terminal.columns;
  if (cursorShown) {
    move(cursorRow - 1, cursorColumn - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
  if (cursorShown && (!t.cursorShapeSent || cursor.startLine != t.shownCursor.startLine ||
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
  if (t.terminationAction) t.terminationAction(sig);
  Close();
  if (sig == 0) {
    // Asked to quit: as at the program's own end, without returning into
    // what it was doing when the terminal became too small.
    (void)std::fflush(nullptr);  // nothing is left to report a failure to
    _exit(0);
  }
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
    if (TakeResizeRequest()) {
      // The program may lay its screen out anew for the size: the wait
      // ends (after the repaint of what it shows now).
      Resized();
      t.DecodePending(out);
      return;
    }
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
