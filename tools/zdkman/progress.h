// Where a long conversion stands, told to whoever shows it.  Advance may be
// called from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace zdkman {

class Progress {
 public:
  virtual ~Progress() = default;
  // A new step of total items (0: no count, only the step's name).
  virtual void Begin(const std::string& step, size_t total) = 0;
  // done items of the step are finished.
  virtual void Advance(size_t done) = 0;
};

}  // namespace zdkman
