// A work list of the builder (the targets, the keywords): fixed-length
// records, numbered from 1, read and written in place.
//
// The records are held in memory.  The lists of a book are a few megabytes
// at most, and writing them into the work directory only to read them back
// cost a build more time than anything but writing the book itself.  The
// work file is still made where the work directory says (a work directory
// that cannot take it stops the run before the first phase, as it did) and
// removed at the end; it stays empty.
#pragma once

#include <string>
#include <string_view>

namespace builder {

class WorkList {
 public:
  explicit WorkList(size_t recordLength) : length_(recordLength), zeros_(recordLength, '\0') {}

  // Record r, valid until the next Write; one beyond the end reads as zero
  // bytes, as a record file's do.
  std::string_view View(long long r) const;
  // Record r becomes record, cut or padded with zero bytes to the record
  // length; records between the end and r become zero bytes.
  void Write(long long r, std::string_view record);
  // Room for this many records ahead (up to a bound): storage that is
  // reserved is only taken from the system as it is used, while a list that
  // grows by copying touches twice its size in new memory.
  void Reserve(long long records);
  // Every record, one after the other.
  const std::string& Bytes() const { return bytes_; }

 private:
  size_t length_;
  std::string zeros_;  // what a record beyond the end reads as
  std::string bytes_;
};

}  // namespace builder
