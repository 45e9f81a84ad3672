// The buffer of word entries.
//
// The buffer takes B word occurrences (entries) before it must be merged.
// All entries in it belong to one module group: the buffer is merged whenever
// the group changes.  Entries of the same word are folded as they arrive: the
// merge would fold them anyway (their bitmaps OR together), and a book repeats
// its words so much that sorting every occurrence would cost far more than
// reading the text.  Each folded word keeps the number of entries it stands
// for, so the merge's progress and the moment the buffer is full are those of
// a buffer of single entries.
//
// A record is held as its 30 file bytes (word, group, module bitmap; see
// bookformat/index_record.h), so the merge moves records between the buffer
// and the files without converting them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "bookformat/index_record.h"

namespace indexer {

using RawRecord = std::array<char, bookformat::kIndexRecordLength>;

constexpr size_t kGroupOffset = bookformat::kIndexWordLength;
constexpr size_t kBitsOffset = kGroupOffset + 2;

inline int RecordGroup(const RawRecord& r) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(r[kGroupOffset]) |
                                                    static_cast<unsigned char>(r[kGroupOffset + 1]) << 8));
}

inline uint64_t BigEndian64(const char* bytes) {
  uint64_t v;
  std::memcpy(&v, bytes, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

// The order of RecordKey (word, then the group in five digits) for the groups
// a module number can give (0 ... 511): <0, 0 or >0.  The 20 word bytes are
// compared as unsigned bytes, eight at a time.
inline int CompareRecords(const RawRecord& a, const RawRecord& b) {
  for (size_t at = 0; at < 16; at += 8) {
    uint64_t x = BigEndian64(a.data() + at), y = BigEndian64(b.data() + at);
    if (x != y) return x < y ? -1 : 1;
  }
  uint64_t x = BigEndian64(a.data() + 16) >> 32, y = BigEndian64(b.data() + 16) >> 32;
  if (x != y) return x < y ? -1 : 1;
  return RecordGroup(a) - RecordGroup(b);
}

// a's bitmap |= b's bitmap.
inline void OrInto(RawRecord& a, const RawRecord& b) {
  uint64_t x, y;
  std::memcpy(&x, a.data() + kBitsOffset, 8);
  std::memcpy(&y, b.data() + kBitsOffset, 8);
  x |= y;
  std::memcpy(a.data() + kBitsOffset, &x, 8);
}

RawRecord ToRawRecord(const bookformat::IndexRecord& record);
const RawRecord& EndOfInput();

// The module's part of every entry it stores: blank word, group, slot bitmap.
RawRecord ModuleTemplate(int module);

class WordBuffer {
 public:
  // A word with the OR of its entries' bitmaps and the count of its entries.
  struct FoldedWord {
    RawRecord record;
    long entries;
  };

  explicit WordBuffer(long size) : size_(size) {}

  long Size() const { return size_; }
  long Count() const { return count_; }  // entries stored, 0 ... Size()
  bool Full() const { return count_ >= size_; }
  void Clear();

  // Stores one entry: word (cut or blank-padded to 20 bytes) with the group
  // and bitmap of the current module.  Pre: not Full().
  void Add(std::string_view word, const RawRecord& moduleTemplate);

  // The words stored, in ascending order of their keys.
  const std::vector<FoldedWord>& SortedWords();

 private:
  // A place of the hash table: a word's position in words_ (-1: free) and
  // 32 bits of its hash, which settle most mismatches without reading it.
  struct Place {
    uint32_t tag;
    int32_t word;
  };

  // Word and group as three numbers: word bytes 1-8, 9-16, and 17-20 with
  // the two group bytes above them.
  struct Key {
    uint64_t a, b, c;
    bool operator==(const Key&) const = default;
  };
  inline static Key KeyOf(const RawRecord& record);
  inline static Key KeyOf(std::string_view word, const RawRecord& moduleTemplate);
  inline static uint64_t Hash(const Key& key);
  size_t Find(const Key& key, uint64_t hash) const;
  void Rehash(size_t places);

  long size_;
  long count_ = 0;
  std::vector<FoldedWord> words_;
  std::vector<Place> table_;
  bool tableStale_ = false;  // words_ was sorted after the table was made
};

}  // namespace indexer
