/*
 * Opens record files in blocks of up to 64 KB, serves single records out of the one block held in
 * memory, and decodes an object record into storage the caller reuses.
 */
#include "builder/record_blocks.h"

namespace builder {

namespace {
constexpr size_t kBlockBytes = 1 << 16;
}

std::unique_ptr<host::RecordFile> OpenBlockFile(const std::string& name, size_t recordLength,
                                                host::RecordFile::Mode mode) {
  // Rounded down so that no record straddles two blocks: 100-byte records give 655 * 100 = 65500.
  return std::make_unique<host::RecordFile>(name, (kBlockBytes / recordLength) * recordLength, mode);
}

RecordReader::RecordReader(host::RecordFile& file, size_t recordLength)
    : file_(file), length_(recordLength), perBlock_(static_cast<long long>(file.RecordLength() / recordLength)) {}

std::string_view RecordReader::Record(long long r) {
  // Records and blocks both count from 1: at 655 per block, record 656 is block 2, offset 0.
  long long block = (r - 1) / perBlock_ + 1;
  if (block != blockNo_) {
    file_.Read(block, block_);
    blockNo_ = block;
  }
  size_t offset = static_cast<size_t>((r - 1) % perBlock_) * length_;
  return std::string_view(block_).substr(offset, length_);
}

void DecodeObjectInto(std::string_view bytes, bookformat::ObjectRecord& rec) {
  // The fixed offsets below need a full record; shorter input goes to the general decoder.
  if (bytes.size() < bookformat::kObjectRecordLength) {
    rec = bookformat::DecodeObjectRecord(bytes);
    return;
  }
  rec.text.assign(bytes.substr(0, bookformat::kObjectTextLength));
  rec.level = Le16(bytes, 98);
  rec.targetId = Le16(bytes, 100);
  for (size_t i = 0; i < bookformat::kLinkSlots; ++i) rec.linkIds[i] = Le16(bytes, 102 + 2 * i);
  for (size_t i = 0; i < rec.reserved.size(); ++i) rec.reserved[i] = static_cast<uint8_t>(bytes[118 + i]);
}

}  // namespace builder
