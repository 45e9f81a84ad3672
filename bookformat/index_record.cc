/*
 * Converts word-index entries between IndexRecord and their 30-byte form, and places a module
 * number in a group of 64 and a bit within it. ModuleAt tests the bit that SlotBitmap produces, so
 * the slot layout is defined in one place. WriteIndexFile puts records out in the order given, so
 * sorting by RecordKey is up to the caller.
 */
#include "bookformat/index_record.h"

#include <cstdio>

#include "bookformat/object_record.h"
#include "host/basic_text.h"
#include "host/files.h"

namespace bookformat {

// Modules count from 1: 64 is still group 0 and 65 opens group 1.
int ModuleGroup(int module) { return (module - 1) / kModulesPerGroup; }

ModuleBitmap SlotBitmap(int slot) {
  ModuleBitmap bits{};
  if (slot < 1 || slot > kModulesPerGroup) return bits;
  // Slot 10, for example, gives byte 7 - 9 / 8 = 6 and bit 9 % 8 = 1.
  bits[static_cast<size_t>(7 - (slot - 1) / 8)] = static_cast<uint8_t>(1u << ((slot - 1) % 8));
  return bits;
}

ModuleBitmap OrBitmaps(const ModuleBitmap& a, const ModuleBitmap& b) {
  ModuleBitmap out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] | b[i];
  return out;
}

int ModuleAt(int group, const ModuleBitmap& bits, int slot) {
  if (slot < 1 || slot > kModulesPerGroup) return 0;
  ModuleBitmap one = SlotBitmap(slot);
  for (size_t i = 0; i < bits.size(); ++i)
    if (one[i] & bits[i]) return kModulesPerGroup * group + slot;
  return 0;
}

std::string RecordKey(const IndexRecord& r) {
  char digits[16];
  (void)std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(r.group));  // any int fits
  // The zero padding makes text order agree with numeric order for groups from 0 up: 00009 sorts
  // before 00010.
  return host::PadRight(r.word, kIndexWordLength) + digits;
}

IndexRecord DecodeIndexRecord(std::string_view bytes) {
  std::string b(bytes.substr(0, kIndexRecordLength));
  b.resize(kIndexRecordLength, '\0');
  IndexRecord r;
  r.word = b.substr(0, kIndexWordLength);
  r.group = GetInt16(b, 20);
  for (size_t i = 0; i < 8; ++i) r.moduleBits[i] = static_cast<uint8_t>(b[22 + i]);
  return r;
}

std::string EncodeIndexRecord(const IndexRecord& r) {
  std::string b(kIndexRecordLength, '\0');
  b.replace(0, kIndexWordLength, host::PadRight(r.word, kIndexWordLength));
  PutInt16(b, 20, r.group);
  for (size_t i = 0; i < 8; ++i) b[22 + i] = static_cast<char>(r.moduleBits[i]);
  return b;
}

IndexRecord EndOfInputRecord() {
  IndexRecord r;
  r.word = std::string(kIndexWordLength, static_cast<char>(0xFE));
  r.group = kEndOfInputGroup;
  return r;
}

long long IndexRecordCount(long long fileLength) {
  // Halves go to the even count: 45 bytes are 1.5 records and give 2, while 75 bytes are 2.5 and
  // give 2 as well.
  return host::RoundHalfEven(static_cast<double>(fileLength) / kIndexRecordLength);
}

void WriteIndexFile(const std::string& name, const std::vector<IndexRecord>& records) {
  host::TextOutput out(name);
  for (const auto& r : records) out.Write(EncodeIndexRecord(r));
  out.Close();
}

std::vector<IndexRecord> ReadIndexFile(const std::string& name) {
  host::RecordFile file(name, kIndexRecordLength, host::RecordFile::Mode::kRead);
  long long count = IndexRecordCount(file.ByteLength());
  std::vector<IndexRecord> records;
  records.reserve(static_cast<size_t>(count));
  for (long long n = 1; n <= count; ++n) records.push_back(DecodeIndexRecord(file.Read(n)));
  return records;
}

}  // namespace bookformat
