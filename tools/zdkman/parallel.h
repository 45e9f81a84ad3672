// Work shared out over threads: items taken one at a time from a common
// counter, so a slow item (a long page) does not hold up the others.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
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

}  // namespace zdkman
