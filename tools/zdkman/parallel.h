// Work shared out over threads: items taken one at a time from a common
// counter, so a slow item (a long page) does not hold up the others; and a
// ticker that follows it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zdkman {

// Calls work(i) for every i below count on jobs threads (this one among
// them); work must not throw.  done counts the items finished.
template <typename Work>
void ParallelFor(size_t count, unsigned jobs, std::atomic<size_t>& done, Work work) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < count; i = next++) {
      work(i);
      ++done;
    }
  };
  const unsigned helpers = static_cast<unsigned>(std::min<size_t>(jobs, count)) - (count > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(run);
  run();
  for (std::thread& t : threads) t.join();
}

// Calls tick every tenth of a second on a thread of its own, and once more
// when stopped; stopping does not wait for the tenth to end.
class Ticker {
 public:
  explicit Ticker(std::function<void()> tick) : tick_(std::move(tick)), thread_([this] { Run(); }) {}
  ~Ticker() { Stop(); }
  void Stop() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (stopped_) return;
      stopped_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stopped_) {
      guard.unlock();
      tick_();
      guard.lock();
      wake_.wait_for(guard, std::chrono::milliseconds(100), [this] { return stopped_; });
    }
    guard.unlock();
    tick_();
  }

  std::function<void()> tick_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopped_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace zdkman
