/*
 * Turns one queue of decoded keys and mouse reports into what a program asks for, and works out
 * where a grid stands on a terminal. Input calls share one order: read events into the queue, drop
 * them if the grid is not shown, then apply the mouse reports at the front until a key or a report
 * that must wait is reached. Drawing goes the other way, from the attached model through Present
 * to the device's Show. The free functions and MouseOnGrid do the cell arithmetic and keep no link
 * to the queue.
 */
#include "host/display_backend.h"

#include <algorithm>
#include <chrono>
#include <csignal>

namespace host {

// With 25 grid rows on 24 terminal rows, hiddenRow is 24 and the offset 0: row 23 stays at 23, row
// 24 gives 0, and row 25 moves up to 24.
int GridPlace::TerminalRowOf(int gridRow) const {
  if (gridRow < 1 || gridRow > grid.rows || gridRow == hiddenRow) return 0;
  return rowOffset + (hiddenRow != 0 && gridRow > hiddenRow ? gridRow - 1 : gridRow);
}

// Undoes TerminalRowOf and skips the hidden row: with hiddenRow 24, terminal row 24 gives grid row
// 25. Nothing is clamped here, so Place can still tell a report outside the grid.
int GridPlace::GridRowOf(int terminalRow) const {
  const int row = terminalRow - rowOffset;
  return hiddenRow != 0 && row >= hiddenRow ? row + 1 : row;
}

GridPlace PlaceGrid(int rows, int columns, GridSize grid) {
  GridPlace place;
  place.grid = grid;
  // An offset stays 0 unless the terminal is larger; an odd remainder goes below or to the right:
  // 30 rows for a grid of 25 leave 2 above and 3 below.
  if (rows > grid.rows) place.rowOffset = (rows - grid.rows) / 2;
  if (columns > grid.columns) place.columnOffset = (columns - grid.columns) / 2;
  if (rows == grid.rows - 1 && rows >= kMinimumRows) place.hiddenRow = grid.rows - 1;
  return place;
}

bool TerminalTooSmall(GridSize terminal) {
  return terminal.rows < kMinimumRows || terminal.columns < kMinimumColumns;
}

std::vector<std::string> EnlargeRequestLines(GridSize terminal) {
  const std::string request = "Please enlarge the terminal to " + std::to_string(kMinimumColumns) +
                              " x " + std::to_string(kMinimumRows) + " (now " +
                              std::to_string(terminal.columns) + " x " +
                              std::to_string(terminal.rows) + "), or press q to quit";
  // At least 1, since a width of 0 would cut nothing off a word and the inner loop would never
  // end.
  const size_t width = static_cast<size_t>(std::max(terminal.columns, 1));
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < request.size()) {
    size_t end = request.find(' ', at);
    if (end == std::string::npos) end = request.size();
    std::string word = request.substr(at, end - at);
    at = end + 1;
    // At width 3, "terminal" gives the lines "ter" and "min", and "al" goes on as an ordinary
    // word.
    while (word.size() > width) {  // a word longer than the terminal is wide
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    // The 1 is the blank between the words: at width 10, "Please" and "enlarge" need 6 + 1 + 7 =
    // 14, so a new line begins.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool MouseOnGrid::Place(MouseReport& report, const GridPlace& place) {
  const int row = place.GridRowOf(report.row), column = report.column - place.columnOffset;
  const int rows = place.grid.rows, columns = place.grid.columns;
  const bool inside = row >= 1 && row <= rows && column >= 1 && column <= columns;
  const bool left = report.button == 0;
  switch (report.action) {
    case MouseAction::kPress:
      if (left && !inside) {
        leftOutside_ = true;
        return false;
      }
      // A left press on the grid starts afresh, even if the release of an earlier dropped press
      // never came.
      if (left) leftOutside_ = false;
      break;
    case MouseAction::kMotion:
      if (left && leftOutside_) return false;
      break;
    case MouseAction::kRelease:
      if (left && leftOutside_) {
        leftOutside_ = false;
        return false;
      }
      if (report.button == 3) leftOutside_ = false;  // every button went up
      break;
  }
  // What gets here from outside the grid is moved to its nearest cell, such as a drag that began
  // inside and left it: row -2 becomes 1.
  report.row = std::clamp(row, 1, rows);
  report.column = std::clamp(column, 1, columns);
  return true;
}

DisplayBackend::DisplayBackend() : mouse_(*this) {}
DisplayBackend::~DisplayBackend() = default;

void DisplayBackend::Present() {
  if (screen_ != nullptr) Show(*screen_);
}

void DisplayBackend::ApplyLeadingMouseEvents(bool presses) {
  while (!queue_.empty() && queue_.front().kind == InputEvent::Kind::kMouse) {
    // With the mouse off its reports are thrown away, or they would block the keys queued behind
    // them.
    if (!mouse_.Enabled()) {
      queue_.pop_front();
      continue;
    }
    const MouseReport& report = queue_.front().mouse;
    if (!presses && report.action == MouseAction::kPress) return;
    // Apply refused the report, so it stays at the front and holds back everything behind it until
    // the press has been seen.
    if (!mouse_.Apply(report)) return;  // release of an unseen press
    queue_.pop_front();
  }
}

// Must run after each read and before anything is applied or taken. Only the first request to end
// counts: q followed by Ctrl+C ends as q.
void DisplayBackend::HoldBackBlindInput() {
  if (ShowsGrid()) return;
  bool mouseDropped = false;
  int end = -1;  // the first request to end: 0 for q, SIGINT for Ctrl+C
  for (const InputEvent& event : queue_) {
    if (event.kind != InputEvent::Kind::kKey) {
      mouseDropped = true;
    } else if (end < 0 && (event.key.ascii == 'q' || event.key.ascii == 'Q')) {
      end = 0;
    } else if (end < 0 && event.key.ascii == 3) {
      end = SIGINT;
    }
  }
  queue_.clear();
  // A dropped report may have been a release; without this the button would seem held for ever.
  if (mouseDropped) mouse_.ReleaseAll();
  if (end >= 0) EndRequested(end);
}

std::optional<DosKey> DisplayBackend::TakeKey() {
  ReadEvents(0, queue_);
  HoldBackBlindInput();
  ApplyLeadingMouseEvents(true);
  if (queue_.empty() || queue_.front().kind != InputEvent::Kind::kKey) return std::nullopt;
  DosKey key = queue_.front().key;
  queue_.pop_front();
  // Where the device can tell, the modifiers held now replace the Shift that came with the key;
  // the flags set next follow the result.
  if (int held = HeldModifiers(); held >= 0) key = WithHeldModifiers(key, held);
  mouse_.SetShiftFlags(key.shift ? 2 : 0);
  KeyTaken(key);
  return key;
}

bool DisplayBackend::KeyWaiting() {
  ReadEvents(0, queue_);
  HoldBackBlindInput();
  ApplyLeadingMouseEvents(true);
  return !queue_.empty() && queue_.front().kind == InputEvent::Kind::kKey;
}

void DisplayBackend::DiscardInput() {
  // Mouse reports are still applied, in order, so that buttons and pointer end up where the user
  // left them; keys are just dropped.
  for (; !queue_.empty(); queue_.pop_front()) {
    if (queue_.front().kind != InputEvent::Kind::kMouse || !mouse_.Enabled()) continue;
    mouse_.MarkPressesSeen();  // so that a release is applied, not held back
    mouse_.Apply(queue_.front().mouse);
  }
  mouse_.MarkPressesSeen();
  // Called for its effect on the driver's counts, not its result: clicks made before this moment
  // must not be reported later.
  for (int button = 0; button < 3; ++button) mouse_.PressCount(button);
}

long long DisplayBackend::ClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool DisplayBackend::InputMayBeWaiting() {
  // A held button counts because its release is still to come; the device is asked last, only when
  // the first two say no.
  return !queue_.empty() || mouse_.ButtonsHeld() != 0 || DeviceMayHaveInput();
}

void DisplayBackend::WaitForInput(int timeoutMs) {
  Present();
  ApplyLeadingMouseEvents(true);
  if (!queue_.empty() && queue_.front().kind == InputEvent::Kind::kMouse) {
    // A release held back for its press: a program that waits now has had
    // its chance to ask for the buttons and does not care; keys and later
    // reports must not stay stuck behind it.
    mouse_.MarkPressesSeen();
    ApplyLeadingMouseEvents(true);
  }
  if (!queue_.empty() && queue_.front().kind == InputEvent::Kind::kKey) return;
  ReadEvents(timeoutMs, queue_);
  HoldBackBlindInput();
  ApplyLeadingMouseEvents(true);
}

void DisplayBackend::PumpMouse(int waitMs) {
  if (waitMs > 0) {
    Present();
    ReadEvents(waitMs, queue_);
  } else {
    ReadEvents(0, queue_);
  }
  HoldBackBlindInput();
  // Stops at the first press, so motion and releases queued after it wait too and the pointer
  // stays at the earlier click.
  ApplyLeadingMouseEvents(false);
}

}  // namespace host
