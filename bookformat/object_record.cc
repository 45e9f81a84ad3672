/*
 * Converts between ObjectRecord and its 124-byte form, on top of little-endian helpers that the
 * index records share. Decoding accepts short input and fills it up with zeros, while encoding
 * starts from a full-size zeroed string and writes each field at its fixed offset. The file
 * functions combine these with the record count, which decides whether a short tail is read as a
 * record.
 */
#include "bookformat/object_record.h"

#include <cmath>

#include "host/basic_text.h"
#include "host/files.h"

namespace bookformat {

int16_t GetInt16(std::string_view b, size_t o) {
  // Both bytes go through uint8_t, since a negative char would spread its sign over the other
  // byte. The caller must make sure that b[o + 1] exists.
  return static_cast<int16_t>(static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8));
}

int32_t GetInt32(std::string_view b, size_t o) {
  uint32_t v = 0;
  // Runs from the highest byte down, so the bytes 01 02 00 00 build up to 0x0201 = 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[o + static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

void PutInt16(std::string& b, size_t o, int16_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  // The string must already reach past o + 1; bytes are replaced here, not appended.
  b[o] = static_cast<char>(v & 0xFF);
  b[o + 1] = static_cast<char>(v >> 8);
}

void PutInt32(std::string& b, size_t o, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) b[o + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void DecodeObjectRecord(std::string_view bytes, ObjectRecord& r) {
  // A short record reads as if padded with zero bytes.
  auto byteAt = [&](size_t i) -> uint8_t { return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0; };
  auto int16At = [&](size_t i) {
    return static_cast<int16_t>(byteAt(i) | (byteAt(i + 1) << 8));
  };
  r.text.assign(bytes.substr(0, kObjectTextLength));
  r.text.resize(kObjectTextLength, '\0');
  r.level = int16At(98);
  r.targetId = int16At(100);
  // Slot 0 lies at 102 and slot 7 at 116, which ends right before the reserved bytes at 118.
  for (int i = 0; i < kLinkSlots; ++i) r.linkIds[i] = int16At(102 + 2 * static_cast<size_t>(i));
  for (size_t i = 0; i < 6; ++i) r.reserved[i] = byteAt(118 + i);
}

ObjectRecord DecodeObjectRecord(std::string_view bytes) {
  ObjectRecord r;
  DecodeObjectRecord(bytes, r);
  return r;
}

std::string EncodeObjectRecord(const ObjectRecord& r) {
  std::string b(kObjectRecordLength, '\0');
  b.replace(0, kObjectTextLength, host::PadRight(r.text, kObjectTextLength));
  PutInt16(b, 98, r.level);
  PutInt16(b, 100, r.targetId);
  for (int i = 0; i < kLinkSlots; ++i) PutInt16(b, 102 + 2 * static_cast<size_t>(i), r.linkIds[i]);
  for (size_t i = 0; i < 6; ++i) b[118 + i] = static_cast<char>(r.reserved[i]);
  return b;
}

long long ObjectRecordCount(long long fileLength) {
  // 62 bytes are 0.5 records and round to 0, while 186 bytes are 1.5 and round to 2.
  return host::RoundHalfEven(static_cast<double>(fileLength) / kObjectRecordLength);
}

void WriteObjectFile(const std::string& name, const std::vector<ObjectRecord>& records) {
  host::TextOutput out(name);
  for (const auto& r : records) out.Write(EncodeObjectRecord(r));
  out.Close();
}

std::vector<ObjectRecord> ReadObjectFile(const std::string& name) {
  host::RecordFile file(name, kObjectRecordLength, host::RecordFile::Mode::kRead);
  long long count = ObjectRecordCount(file.ByteLength());
  std::vector<ObjectRecord> records;
  records.reserve(static_cast<size_t>(count));
  for (long long n = 1; n <= count; ++n) records.push_back(DecodeObjectRecord(file.Read(n)));
  return records;
}

}  // namespace bookformat
