// The object file: the builder's input, one 124-byte record per book line,
// numbered from 1, no header or trailer.  Integers are 16-bit signed
// little-endian.
//
//   offset  width  field
//        0     98  text, blank padded
//       98      2  level: 1-8 heading, 9 hidden heading, other values ordinary
//      100      2  target id (headings and #INCLUDE lines; 0 = no target)
//      102     16  link ids: the target id of the 1st..8th 0x11 of the text
//      118      6  reserved (two bytes, two 16-bit words), not read
//
// The record count is the file length / 124 rounded to the nearest whole
// number, halves to even; a short last record reads as if zero-padded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bookformat {

constexpr size_t kObjectRecordLength = 124;
constexpr size_t kObjectTextLength = 98;
constexpr int kLinkSlots = 8;
constexpr int kHiddenHeadingLevel = 9;

struct ObjectRecord {
  std::string text;  // exactly 98 bytes once encoded
  int16_t level = 0;
  int16_t targetId = 0;
  std::array<int16_t, kLinkSlots> linkIds{};  // [0] is link 1
  std::array<uint8_t, 6> reserved{};

  // A heading of levels 1-9 (the caller checks that it is no directive).
  bool IsHeadingLevel() const { return level >= 1 && level <= 9; }
};

// Reads 124 bytes (fewer are zero-padded).
ObjectRecord DecodeObjectRecord(std::string_view bytes);
// The same into the caller's record, reusing its storage.
void DecodeObjectRecord(std::string_view bytes, ObjectRecord& record);
// The 124 bytes of the record; text padded with blanks or cut to 98.
std::string EncodeObjectRecord(const ObjectRecord& record);
long long ObjectRecordCount(long long fileLength);

// Writes a whole object file (for tools and test fixtures).
void WriteObjectFile(const std::string& name, const std::vector<ObjectRecord>& records);
std::vector<ObjectRecord> ReadObjectFile(const std::string& name);

// Little-endian helpers shared by the record layouts.
int16_t GetInt16(std::string_view bytes, size_t offset);
int32_t GetInt32(std::string_view bytes, size_t offset);
void PutInt16(std::string& bytes, size_t offset, int16_t value);
void PutInt32(std::string& bytes, size_t offset, int32_t value);

}  // namespace bookformat
