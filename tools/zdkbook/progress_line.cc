/*
 * Shows how far a step has come, from a thread of its own, so the line keeps moving while the
 * caller is busy. Begin and End switch the drawing on and off, Advance only stores a count, and
 * Tick wakes about five times a second to call Draw. lock_ guards the shared state and the output,
 * except done_, which is atomic.
 */
#include "tools/zdkbook/progress_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/console_text.h"
#include "host/environment.h"
#include "host/system_info.h"
#include "tools/zdkobj/std_streams.h"

namespace zdkbook {

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(200);
constexpr auto kPlainEvery = std::chrono::seconds(10);
constexpr int kBarWidth = 20;

// Rounds to whole seconds: 75.4 gives "1:15" and 3661 gives "1:01:01".
std::string Duration(double seconds) {
  const long s = std::lround(seconds);
  char text[32];
  if (s >= 3600)
    // The buffer holds any long: the text is never cut.
    (void)std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    (void)std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

}  // namespace

ProgressLine::ProgressLine() : terminal_(host::StdoutIsTerminal()) {
  // Started in the body, when all members are initialised, since Tick uses them at once.
  ticker_ = std::thread([this] { Tick(); });
}

ProgressLine::~ProgressLine() {
  End();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Set under the lock, so Tick sees it at its next check; join then waits until the thread has
    // stopped using the members.
    quit_ = true;
  }
  wake_.notify_all();
  ticker_.join();
}

std::string ProgressLine::StatusText(const std::string& step, size_t done, size_t total, double elapsed,
                                     int columns) {
  std::string text = "zdkbook: " + step;
  if (total > 0) {
    done = std::min(done, total);
    const int filled = static_cast<int>(static_cast<double>(done) * kBarWidth / static_cast<double>(total));
    text += ": " + std::to_string(done) + " of " + std::to_string(total) + " [" +
            std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kBarWidth - filled), '.') +
            "]";
    // The time left assumes a steady pace: 500 of 2000 in 3 seconds leaves 1500 at 0.006 each,
    // "0:09". Before one item or one second there is too little to go by.
    if (done > 0 && done < total && elapsed >= 1.0)
      text += " " + Duration(elapsed / static_cast<double>(done) * static_cast<double>(total - done)) + " left";
  } else {
    text += " (" + Duration(elapsed) + ")";
  }
  // A columns value of 0 means no limit, as for plain output.
  if (columns > 1 && text.size() >= static_cast<size_t>(columns)) text.resize(static_cast<size_t>(columns - 1));
  return text;
}

void ProgressLine::Begin(const std::string& step, size_t total) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    step_ = step;
    total_ = total;
    done_ = 0;
    began_ = lastPlain_ = std::chrono::steady_clock::now();
    active_ = true;
    if (!terminal_) zdkobj::WriteStandardOutput(StatusText(step_, 0, total_, 0, 0) + "\n");
  }
  wake_.notify_all();
}

void ProgressLine::Advance(size_t done) { done_ = done; }

void ProgressLine::End() {
  // Holding the lock keeps Tick from drawing the line again after it is cleared.
  std::lock_guard<std::mutex> guard(lock_);
  if (terminal_ && shown_) zdkobj::WriteStandardOutputBytes("\r\x1b[K");
  shown_ = false;
  active_ = false;
}

// Call with lock_ held.
void ProgressLine::Draw(bool) {
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - began_).count();
  if (terminal_) {
    // The line's own controls raw, its text made safe (a step may name a
    // file).
    zdkobj::WriteStandardOutputBytes(
        "\r" + host::ConsoleSafeText(StatusText(step_, done_, total_, elapsed, host::StdoutColumns())) + "\x1b[K");
    shown_ = true;
  } else if (now - lastPlain_ >= kPlainEvery) {
    zdkobj::WriteStandardOutput(StatusText(step_, done_, total_, elapsed, 0) + "\n");
    lastPlain_ = now;
  }
}

void ProgressLine::Tick() {
  std::unique_lock<std::mutex> guard(lock_);
  while (!quit_) {
    wake_.wait_for(guard, kRedraw);
    if (quit_) break;
    if (active_) Draw(false);
  }
}

}  // namespace zdkbook
