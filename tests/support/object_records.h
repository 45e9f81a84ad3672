// Object records for fixtures that build a book with the real builder: a
// line of text, a heading of a level with its target id.  Only tests include
// this.
#pragma once

#include <cstdint>
#include <string>

#include "bookformat/object_record.h"

namespace test_support {

inline bookformat::ObjectRecord Record(const std::string& text, int level = 0, int target = 0) {
  bookformat::ObjectRecord r;
  r.text = text;
  r.level = static_cast<int16_t>(level);
  r.targetId = static_cast<int16_t>(target);
  return r;
}

}  // namespace test_support
