// The buffer of word entries and its sort.
//
// An entry is held as the 30 bytes of its index record (word, group, module
// bitmap; see bookformat/index_record.h), so the merge moves records between
// the buffer and the files without converting them.  All entries in the
// buffer belong to one module group: the buffer is merged whenever the group
// changes.  Entries count from 1; element 0 exists and is not used.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "bookformat/index_record.h"

namespace indexer {

using RawRecord = std::array<char, bookformat::kIndexRecordLength>;

constexpr size_t kGroupOffset = bookformat::kIndexWordLength;
constexpr size_t kBitsOffset = kGroupOffset + 2;

inline int RecordGroup(const RawRecord& r) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(r[kGroupOffset]) |
                                                    static_cast<unsigned char>(r[kGroupOffset + 1]) << 8));
}

// The order of RecordKey (word, then the group in five digits) for the groups
// a module number can give (0 ... 511): <0, 0 or >0.
inline int CompareRecords(const RawRecord& a, const RawRecord& b) {
  int words = std::memcmp(a.data(), b.data(), bookformat::kIndexWordLength);
  if (words != 0) return words;
  return RecordGroup(a) - RecordGroup(b);
}

inline bool SameWordAndGroup(const RawRecord& a, const RawRecord& b) {
  return std::memcmp(a.data(), b.data(), kBitsOffset) == 0;
}

// a's bitmap |= b's bitmap.
inline void OrInto(RawRecord& a, const RawRecord& b) {
  for (size_t i = kBitsOffset; i < a.size(); ++i) a[i] = static_cast<char>(a[i] | b[i]);
}

RawRecord ToRawRecord(const bookformat::IndexRecord& record);
const RawRecord& EndOfInput();

class WordBuffer {
 public:
  // Room for size entries; pages are only touched as entries are stored.
  explicit WordBuffer(long size);

  long Size() const { return size_; }
  long Count() const { return count_; }
  void Clear() { count_ = 0; }
  bool Full() const { return count_ >= size_; }

  // Stores word (cut or blank-padded to 20 bytes) with the group and bitmap
  // of the current module.  Pre: not Full().
  void Add(std::string_view word, const RawRecord& moduleTemplate);

  RawRecord& Entry(long n) { return entries_[static_cast<size_t>(n)]; }
  const RawRecord& Entry(long n) const { return entries_[static_cast<size_t>(n)]; }

  // Entries 1 ... count in ascending order of word.  Equal words may come in
  // any order: the merge folds them.
  void Sort();

 private:
  long size_;
  long count_ = 0;
  std::unique_ptr<RawRecord[]> entries_;
};

// The module's part of every entry it stores: blank word, group, slot bitmap.
RawRecord ModuleTemplate(int module);

}  // namespace indexer
