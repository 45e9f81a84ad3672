#include "host/display_backend.h"

namespace host {

DisplayBackend::DisplayBackend() : mouse_(*this) {}
DisplayBackend::~DisplayBackend() = default;

void DisplayBackend::Present() {
  if (screen_ != nullptr) Show(*screen_);
}

void DisplayBackend::ApplyLeadingMouseEvents() {
  while (!queue_.empty() && queue_.front().kind == InputEvent::Kind::kMouse) {
    if (!mouse_.Enabled()) {
      queue_.pop_front();
      continue;
    }
    if (!mouse_.Apply(queue_.front().mouse)) return;  // release of an unseen press
    queue_.pop_front();
  }
}

std::optional<DosKey> DisplayBackend::TakeKey() {
  ReadEvents(0, queue_);
  ApplyLeadingMouseEvents();
  if (queue_.empty() || queue_.front().kind != InputEvent::Kind::kKey) return std::nullopt;
  DosKey key = queue_.front().key;
  queue_.pop_front();
  mouse_.SetShiftFlags(key.shift ? 2 : 0);
  return key;
}

bool DisplayBackend::KeyWaiting() {
  ReadEvents(0, queue_);
  ApplyLeadingMouseEvents();
  return !queue_.empty() && queue_.front().kind == InputEvent::Kind::kKey;
}

void DisplayBackend::WaitForInput(int timeoutMs) {
  Present();
  ApplyLeadingMouseEvents();
  if (!queue_.empty()) {
    if (queue_.front().kind == InputEvent::Kind::kKey) return;
    // A release held back until a query has seen its press: nothing new can
    // happen before that query, so wait a little only, never without limit.
    if (timeoutMs < 0 || timeoutMs > kHeldPollMs) timeoutMs = kHeldPollMs;
  }
  ReadEvents(timeoutMs, queue_);
  ApplyLeadingMouseEvents();
}

void DisplayBackend::PumpMouse(int waitMs) {
  if (waitMs > 0) {
    Present();
    ReadEvents(waitMs, queue_);
  } else {
    ReadEvents(0, queue_);
  }
  ApplyLeadingMouseEvents();
}

}  // namespace host
