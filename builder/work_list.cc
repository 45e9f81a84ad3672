/*
 * Keeps the records end to end in one string, record r starting at byte (r - 1) * length_, so that
 * a write may lengthen the string while a read beyond its end gets the shared zero record and
 * changes nothing.
 */
#include "builder/work_list.h"

#include <algorithm>

#include "host/run_error.h"

namespace builder {

namespace {
// Record numbers are 32-bit, as in a record file.
constexpr long long kMaxRecordNumber = 2147483647;

void CheckNumber(long long r) {
  if (r < 1 || r > kMaxRecordNumber) throw host::RunError(host::err::kBadRecordNumber, "work list");
}
}  // namespace

void WorkList::Reserve(long long records) {
  constexpr size_t kMaxReserve = size_t{64} << 20;
  // The bound limits only the room taken ahead; Write can still grow the list past it.
  if (records > 0) bytes_.reserve(std::min(static_cast<size_t>(records) * length_, kMaxReserve));
}

std::string_view WorkList::View(long long r) const {
  CheckNumber(r);
  const size_t at = static_cast<size_t>(r - 1) * length_;
  if (at >= bytes_.size()) return zeros_;
  return std::string_view(bytes_).substr(at, length_);
}

void WorkList::Write(long long r, std::string_view record) {
  CheckNumber(r);
  const size_t at = static_cast<size_t>(r - 1) * length_;
  if (bytes_.size() < at + length_) bytes_.resize(at + length_, '\0');
  const size_t n = std::min(record.size(), length_);
  bytes_.replace(at, n, record.substr(0, n));
  // Clears what a longer earlier record left behind.
  std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(at + n),
            bytes_.begin() + static_cast<std::ptrdiff_t>(at + length_), '\0');
}

}  // namespace builder
