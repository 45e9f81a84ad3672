// The places Esc returns to: the document left by following a link or
// opening a list or the help book, with its cursor.  At most kBackStackSize
// places; entry 1 is the oldest.
#pragma once

#include <string>
#include <vector>

namespace zdt {

constexpr int kBackStackSize = 25;

struct Place {
  std::string file;
  int cursorLine = 1;
  int cursorCol = 1;
};

class BackStack {
 public:
  int Depth() const { return static_cast<int>(places_.size()); }
  // Entry i, 1 (the oldest) ... Depth.
  const Place& At(int i) const { return places_[static_cast<size_t>(i - 1)]; }
  Place& Top() { return places_.back(); }
  const Place& Top() const { return places_.back(); }
  // The top place's file; "" when the stack is empty.
  std::string TopFile() const { return places_.empty() ? std::string() : places_.back().file; }

  // A place on top.  A full stack first drops its second-oldest place, so
  // that the place of the very first link survives; true then.
  bool Push(Place place);
  void Pop() {
    if (!places_.empty()) places_.pop_back();
  }
  // Only the oldest place kept (Top, Ctrl+Home).
  void KeepOldest() {
    if (places_.size() > 1) places_.resize(1);
  }
  void Clear() { places_.clear(); }

 private:
  std::vector<Place> places_;
};

}  // namespace zdt
