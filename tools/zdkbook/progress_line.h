// Where zdkbook's run stands.  On a terminal: one status line, redrawn in
// place a few times a second, with the step, the items done of the total,
// a bar and the time left (or the time the step has taken, when it has no
// count); End() clears it so that the step's own line follows.  Into a pipe
// or a file: a plain line when a step begins and then every few seconds.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tools/zdkman/progress.h"

namespace zdkbook {

class ProgressLine : public zdkman::Progress {
 public:
  ProgressLine();
  ~ProgressLine() override;

  void Begin(const std::string& step, size_t total) override;
  void Advance(size_t done) override;
  // The step is over: the status line goes.
  void End();

  // The status line for a step, done of total, after elapsed seconds, in at
  // most columns columns.
  static std::string StatusText(const std::string& step, size_t done, size_t total, double elapsed, int columns);

 private:
  void Tick();
  void Draw(bool final);

  const bool terminal_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::string step_;
  size_t total_ = 0;
  std::atomic<size_t> done_{0};
  std::chrono::steady_clock::time_point began_;
  std::chrono::steady_clock::time_point lastPlain_;
  bool active_ = false;
  bool shown_ = false;
  bool quit_ = false;
  std::thread ticker_;
};

}  // namespace zdkbook
