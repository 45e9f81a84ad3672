// Block-wise reading of a file of fixed-length records.  The phases walk the
// object file front to back; taking a block of records per call, and
// decoding each record into storage that is reused, spares a heap allocation
// or three per line (about a tenth of the time of a large book).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "bookformat/object_record.h"
#include "host/files.h"

namespace builder {

// A record file opened with a block of whole records as its record length.
std::unique_ptr<host::RecordFile> OpenBlockFile(const std::string& name, size_t recordLength,
                                                host::RecordFile::Mode mode);

// Reads the records of a block file.  A record beyond the end of the file,
// or the missing part of the last one, reads as zero bytes.
class RecordReader {
 public:
  RecordReader(host::RecordFile& file, size_t recordLength);
  // Record r (from 1); the view stays valid until the next call.
  std::string_view Record(long long r);

 private:
  host::RecordFile& file_;
  size_t length_;
  long long perBlock_;
  long long blockNo_ = 0;
  std::string block_;
};

// A 16-bit little-endian integer at offset of the record bytes.
inline int16_t Le16(std::string_view b, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[offset]) | (static_cast<uint8_t>(b[offset + 1]) << 8));
}

// Decodes an object record into rec, reusing its text's storage: the same
// fields as bookformat::DecodeObjectRecord without an allocation per line.
void DecodeObjectInto(std::string_view bytes, bookformat::ObjectRecord& rec);

}  // namespace builder
