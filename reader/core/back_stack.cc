/*
 * Bounds the stack as a place goes on, evicting before it appends.
 */
#include "reader/core/back_stack.h"

namespace zdt {

bool BackStack::Push(Place place) {
  const bool full = Depth() >= kBackStackSize;
  if (full) places_.erase(places_.begin() + 1);
  places_.push_back(std::move(place));
  return full;
}

}  // namespace zdt
