/*
 * The script calls append entries to one queue and return the object, so they chain. ReadEvents
 * takes entries off the front when input is asked for and passes decoded events through Deliver. A
 * resize takes effect only when its entry is read, so mouse cells are placed by the terminal size
 * in force at that point of the script. Show keeps the screen with the grid's place at that
 * moment, and TerminalRow builds its rows from that pair.
 */
#include "host/headless_backend.h"

#include <cstdio>
#include <cstdlib>

namespace host {

HeadlessBackend::HeadlessBackend(bool mouse) { Mouse().SetEnabled(mouse); }

HeadlessBackend& HeadlessBackend::Keys(std::string_view characters) {
  // Unsigned, so that bytes from 0x80 up become codes 128 to 255; a signed char would make them
  // negative.
  for (unsigned char c : characters) Key(c);
  return *this;
}

HeadlessBackend& HeadlessBackend::Key(int ascii, int scan, bool shift) {
  Entry e;
  e.event = InputEvent::Key(ascii, scan, shift);
  script_.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Code(int code) {
  // Tested first, since 2003 would otherwise pass as scan 1003 with Shift. Below, 1072 gives scan
  // 72 with Shift and 572 the same scan without.
  if (code == 2003 || code == 2004) return Wheel(code == 2003 ? -1 : 1);
  if (code >= 1000) return Key(0, code - 1000, true);
  if (code >= 500) return Key(0, code - 500, false);
  return Key(code);
}

HeadlessBackend& HeadlessBackend::Bytes(std::string_view terminalBytes) {
  Entry e;
  e.kind = Entry::Kind::kBytes;
  e.bytes = std::string(terminalBytes);
  script_.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Press(int row, int column, int button) {
  Entry e;
  e.event = InputEvent::Mouse(MouseAction::kPress, button, row, column);
  script_.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Release(int row, int column, int button) {
  Entry e;
  e.event = InputEvent::Mouse(MouseAction::kRelease, button, row, column);
  script_.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Move(int row, int column, int button) {
  Entry e;
  e.event = InputEvent::Mouse(MouseAction::kMotion, button, row, column);
  script_.push_back(e);
  return *this;
}

HeadlessBackend& HeadlessBackend::Click(int row, int column, int button) {
  return Press(row, column, button).Release(row, column, button);
}

// Steps are queued as keys, not mouse events, so they arrive even with the mouse disabled; 0
// queues nothing.
HeadlessBackend& HeadlessBackend::Wheel(int steps) {
  for (; steps < 0; ++steps) Key(0, kWheelUpScan);
  for (; steps > 0; --steps) Key(0, kWheelDownScan);
  return *this;
}

HeadlessBackend& HeadlessBackend::Resize(int rows, int columns) {
  Entry e;
  e.kind = Entry::Kind::kResize;
  e.rows = rows;
  e.columns = columns;
  script_.push_back(e);
  return *this;
}

std::string HeadlessBackend::TerminalRow(int row) const {
  std::string text(static_cast<size_t>(columns_), ' ');
  const GridSize terminal{rows_, columns_};
  if (TerminalTooSmall(terminal)) {
    std::vector<std::string> lines = EnlargeRequestLines(terminal);
    if (row >= 1 && row <= static_cast<int>(lines.size())) text.replace(0, lines[row - 1].size(), lines[row - 1]);
    return text;
  }
  const int gridRow = shownPlace_.GridRowOf(row);
  // The row must also map back to itself; otherwise its grid row is not shown here and the line
  // stays blank.
  if (gridRow < 1 || gridRow > shown_.Rows() || shownPlace_.TerminalRowOf(gridRow) != row)
    return text;
  for (int c = 1; c <= shown_.Columns(); ++c) {
    const int column = shownPlace_.columnOffset + c;
    if (column <= columns_)
      text[static_cast<size_t>(column - 1)] = static_cast<char>(shown_.At(gridRow, c).byte);
  }
  return text;
}

// The event is a copy because Place rewrites its cell: on a 40 x 120 terminal, cell 8, 21 becomes
// 1, 1 of the PC's grid.
void HeadlessBackend::Deliver(InputEvent event, std::deque<InputEvent>& out) {
  if (event.kind == InputEvent::Kind::kMouse &&
      !onGrid_.Place(event.mouse, PlaceGrid(rows_, columns_, GridOfScreen())))
    return;
  out.push_back(event);
}

HeadlessBackend& HeadlessBackend::Pause(int waits) {
  Entry e;
  e.kind = Entry::Kind::kPause;
  e.waits = waits;
  script_.push_back(e);
  return *this;
}

void HeadlessBackend::Show(const ScreenModel& screen) {
  ++presents_;
  shown_ = screen;
  shownPlace_ = PlaceGrid(rows_, columns_, screen.Size());
}

void HeadlessBackend::ReadEvents(int timeoutMs, std::deque<InputEvent>& out) {
  if (timeoutMs < 0) ++blockingWaits_;
  if (timeoutMs > 0) ++timedWaits_;
  // A terminal without a mouse reports none.
  while (!script_.empty() && !Mouse().Enabled() && script_.front().kind == Entry::Kind::kEvent &&
         script_.front().event.kind == InputEvent::Kind::kMouse)
    script_.pop_front();
  if (script_.empty()) {
    if (timeoutMs > 0) clockMs_ += timeoutMs;  // the wait ran out
    // Events already in out can satisfy the caller, so only an empty queue ends the process.
    if (timeoutMs < 0 && out.empty()) {
      std::fprintf(stderr,
                   "headless display: the program waits for input but the script is "
                   "exhausted; screen:\n");
      const ScreenModel* screen = AttachedScreen();
      if (screen != nullptr)
        for (int r = 1; r <= screen->Rows(); ++r)
          std::fprintf(stderr, "%2d|%s|\n", r, screen->RowText(r).c_str());
      std::abort();
    }
    return;
  }
  // One entry arrives per read: a program that reads after each key sees
  // the script as a user would type it.
  Entry& e = script_.front();
  switch (e.kind) {
    case Entry::Kind::kPause:
      if (timeoutMs == 0) return;  // a poll without waiting sees nothing yet
      if (timeoutMs > 0) clockMs_ += timeoutMs;
      // Pause(3) counts 2, 1, 0 and leaves on the third wait, so the next entry comes with the
      // fourth read. Pause(0) still costs one wait.
      if (--e.waits <= 0) script_.pop_front();
      return;
    case Entry::Kind::kEvent:
      Deliver(e.event, out);
      break;
    case Entry::Kind::kResize:
      // As the terminal does on a resize: the grid shown again at once.
      rows_ = e.rows;
      columns_ = e.columns;
      // The size is copied out first, as e refers to the entry removed here.
      script_.pop_front();
      if (AttachedScreen() != nullptr) Show(*AttachedScreen());
      return;
    case Entry::Kind::kBytes: {
      std::string_view rest = e.bytes;
      while (!rest.empty()) {
        DecodeStep step = DecodeInput(rest, true);
        // Without progress the loop would never end.
        if (step.consumed == 0) break;
        if (step.event) Deliver(*step.event, out);
        rest.remove_prefix(step.consumed);
      }
      break;
    }
  }
  // Only events and bursts get here; pauses and resizes return earlier, or the entry after them
  // would be lost.
  script_.pop_front();
}

}  // namespace host
