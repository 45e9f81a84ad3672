#include "host/display_backend.h"

#include <algorithm>
#include <chrono>

namespace host {

GridPlace PlaceGrid(int rows, int columns) {
  GridPlace place;
  if (rows > kScreenRows) place.rowOffset = (rows - kScreenRows) / 2;
  if (columns > kScreenColumns) place.columnOffset = (columns - kScreenColumns) / 2;
  return place;
}

bool MouseOnGrid::Place(MouseReport& report, GridPlace place) {
  const int row = report.row - place.rowOffset, column = report.column - place.columnOffset;
  const bool inside = row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
  const bool left = report.button == 0;
  switch (report.action) {
    case MouseAction::kPress:
      if (left && !inside) {
        leftOutside_ = true;
        return false;
      }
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
  report.row = std::clamp(row, 1, kScreenRows);
  report.column = std::clamp(column, 1, kScreenColumns);
  return true;
}

DisplayBackend::DisplayBackend() : mouse_(*this) {}
DisplayBackend::~DisplayBackend() = default;

void DisplayBackend::Present() {
  if (screen_ != nullptr) Show(*screen_);
}

void DisplayBackend::ApplyLeadingMouseEvents(bool presses) {
  while (!queue_.empty() && queue_.front().kind == InputEvent::Kind::kMouse) {
    if (!mouse_.Enabled()) {
      queue_.pop_front();
      continue;
    }
    const MouseReport& report = queue_.front().mouse;
    if (!presses && report.action == MouseAction::kPress) return;
    if (!mouse_.Apply(report)) return;  // release of an unseen press
    queue_.pop_front();
  }
}

std::optional<DosKey> DisplayBackend::TakeKey() {
  ReadEvents(0, queue_);
  ApplyLeadingMouseEvents(true);
  if (queue_.empty() || queue_.front().kind != InputEvent::Kind::kKey) return std::nullopt;
  DosKey key = queue_.front().key;
  queue_.pop_front();
  if (int held = HeldModifiers(); held >= 0) key = WithHeldModifiers(key, held);
  mouse_.SetShiftFlags(key.shift ? 2 : 0);
  KeyTaken(key);
  return key;
}

bool DisplayBackend::KeyWaiting() {
  ReadEvents(0, queue_);
  ApplyLeadingMouseEvents(true);
  return !queue_.empty() && queue_.front().kind == InputEvent::Kind::kKey;
}

void DisplayBackend::DiscardInput() {
  for (; !queue_.empty(); queue_.pop_front()) {
    if (queue_.front().kind != InputEvent::Kind::kMouse || !mouse_.Enabled()) continue;
    mouse_.MarkPressesSeen();  // so that a release is applied, not held back
    mouse_.Apply(queue_.front().mouse);
  }
  mouse_.MarkPressesSeen();
  for (int button = 0; button < 3; ++button) mouse_.PressCount(button);
}

long long DisplayBackend::ClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool DisplayBackend::InputMayBeWaiting() {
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
  ApplyLeadingMouseEvents(true);
}

void DisplayBackend::PumpMouse(int waitMs) {
  if (waitMs > 0) {
    Present();
    ReadEvents(waitMs, queue_);
  } else {
    ReadEvents(0, queue_);
  }
  ApplyLeadingMouseEvents(false);
}

}  // namespace host
