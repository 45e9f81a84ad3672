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

void WordBuffer::Clear() {
  count_ = 0;
  words_.clear();
  std::fill(table_.begin(), table_.end(), -1);
}

// A multiplicative hash of the 22 bytes of word and group, taken 8 at a time.
size_t WordBuffer::Slot(const RawRecord& key) const {
  uint64_t part[3] = {0, 0, 0};
  std::memcpy(part, key.data(), kBitsOffset);
  uint64_t h = part[0] * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 32) ^ part[1]) * 0xC2B2AE3D27D4EB4Full;
  h = (h ^ (h >> 32) ^ part[2]) * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  size_t mask = table_.size() - 1;
  size_t slot = static_cast<size_t>(h) & mask;
  while (table_[slot] >= 0 && !SameWordAndGroup(words_[static_cast<size_t>(table_[slot])].record, key))
    slot = (slot + 1) & mask;
  return slot;
}

void WordBuffer::Grow() {
  table_.assign(table_.empty() ? 1024 : table_.size() * 2, -1);
  for (size_t i = 0; i < words_.size(); ++i) table_[Slot(words_[i].record)] = static_cast<int32_t>(i);
}

void WordBuffer::Add(std::string_view word, const RawRecord& moduleTemplate) {
  ++count_;
  RawRecord entry = moduleTemplate;
  std::memcpy(entry.data(), word.data(), std::min(word.size(), bookformat::kIndexWordLength));
  if (2 * (words_.size() + 1) > table_.size()) Grow();
  size_t slot = Slot(entry);
  if (table_[slot] >= 0) {
    FoldedWord& folded = words_[static_cast<size_t>(table_[slot])];
    OrInto(folded.record, entry);
    ++folded.entries;
  } else {
    table_[slot] = static_cast<int32_t>(words_.size());
    words_.push_back({entry, 1});
  }
}

const std::vector<WordBuffer::FoldedWord>& WordBuffer::SortedWords() {
  // The DOS program sorted every entry with a Shell sort and folded equal
  // words while merging; sorting the folded words gives the same records in
  // the same order.
  std::sort(words_.begin(), words_.end(),
            [](const FoldedWord& a, const FoldedWord& b) { return CompareRecords(a.record, b.record) < 0; });
  std::fill(table_.begin(), table_.end(), -1);
  for (size_t i = 0; i < words_.size(); ++i) table_[Slot(words_[i].record)] = static_cast<int32_t>(i);
  return words_;
}

}  // namespace indexer
