#include "indexer/word_buffer.h"

#include <algorithm>

namespace indexer {

RawRecord ToRawRecord(const bookformat::IndexRecord& record) {
  std::string bytes = bookformat::EncodeIndexRecord(record);
  RawRecord raw;
  std::memcpy(raw.data(), bytes.data(), raw.size());
  return raw;
}

const RawRecord& EndOfInput() {
  static const RawRecord end = ToRawRecord(bookformat::EndOfInputRecord());
  return end;
}

RawRecord ModuleTemplate(int module) {
  bookformat::IndexRecord record;
  record.group = static_cast<int16_t>(bookformat::ModuleGroup(module));
  record.moduleBits = bookformat::SlotBitmap(module - bookformat::kModulesPerGroup * record.group);
  return ToRawRecord(record);
}

// Default-initialised, not zeroed: a buffer of millions of entries costs
// memory only as far as it is filled.
WordBuffer::WordBuffer(long size) : size_(size), entries_(new RawRecord[static_cast<size_t>(size) + 1]) {}

void WordBuffer::Add(std::string_view word, const RawRecord& moduleTemplate) {
  RawRecord& entry = entries_[static_cast<size_t>(++count_)];
  entry = moduleTemplate;
  std::memcpy(entry.data(), word.data(), std::min(word.size(), bookformat::kIndexWordLength));
}

void WordBuffer::Sort() {
  // The DOS program used a Shell sort (gaps count/2, halved down to 1).  Any
  // sort gives the same index, because equal words are folded into one
  // record; this one stays fast for millions of entries.
  std::sort(entries_.get() + 1, entries_.get() + 1 + count_, [](const RawRecord& a, const RawRecord& b) {
    return std::memcmp(a.data(), b.data(), bookformat::kIndexWordLength) < 0;
  });
}

}  // namespace indexer
