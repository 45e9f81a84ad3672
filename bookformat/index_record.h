// The word index (".IDX"): 30-byte records, nothing before, between or after.
//
//   offset  width  field
//        0     20  word: upper case ASCII, blank padded, cut to 20
//       20      2  group g = (module - 1) div 64, 16-bit signed little-endian
//       22      8  module bitmap of the group: slot s = module - 64 g is bit
//                  (s - 1) mod 8 of byte 8 - (s - 1) div 8 (bytes from 1), so
//                  read as a big-endian 64-bit number bit s - 1 is slot s
//
// Records ascend by key = word + group as five digits, compared as unsigned
// bytes; no key occurs twice.  The record count is the length / 30 rounded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bookformat {

constexpr size_t kIndexRecordLength = 30;
constexpr size_t kIndexWordLength = 20;
constexpr int kModulesPerGroup = 64;
constexpr int16_t kEndOfInputGroup = 32767;

using ModuleBitmap = std::array<uint8_t, 8>;  // [0] is byte 1

struct IndexRecord {
  std::string word;  // 20 bytes once encoded
  int16_t group = 0;
  ModuleBitmap moduleBits{};
};

int ModuleGroup(int module);
ModuleBitmap SlotBitmap(int slot);
ModuleBitmap OrBitmaps(const ModuleBitmap& a, const ModuleBitmap& b);
// 64 g + s when slot s is set in the bitmap, else 0.
int ModuleAt(int group, const ModuleBitmap& bits, int slot);
// The 25-character key: the 20 bytes of word + the group in five digits.
std::string RecordKey(const IndexRecord& record);

// Reads 30 bytes (fewer are zero-padded).
IndexRecord DecodeIndexRecord(std::string_view bytes);
// The 30 bytes of the record; word padded with blanks or cut to 20.
std::string EncodeIndexRecord(const IndexRecord& record);
// The record count of an index file of this length: length / 30 rounded to
// the nearest whole number, halves to even (a short tail of 15 bytes or
// fewer is ignored; a longer one reads as a zero-padded record).
long long IndexRecordCount(long long fileLength);
// Whole index files, for tools and test fixtures.
void WriteIndexFile(const std::string& name, const std::vector<IndexRecord>& records);
std::vector<IndexRecord> ReadIndexFile(const std::string& name);
// The record that stands for an exhausted merge input: 20 bytes 0xFE, group
// 32767.  Its key sorts after every real key.  Never written.
IndexRecord EndOfInputRecord();

}  // namespace bookformat
