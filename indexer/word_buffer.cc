#include "indexer/word_buffer.h"

#include <algorithm>
#include <utility>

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

namespace {

using SortItem = std::pair<uint64_t, uint32_t>;  // first eight word bytes, place

// Sorts by the eight bytes, keeping the order of equal ones: a byte at a
// time from the last, skipping the bytes every item has alike.
void SortByFirstBytes(std::vector<SortItem>& items) {
  const size_t n = items.size();
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (const SortItem& item : items)
    for (int b = 0; b < 8; ++b) ++counts[b][(item.first >> (8 * b)) & 0xFF];
  std::vector<SortItem> moved(n);
  for (int b = 0; b < 8; ++b) {
    std::array<uint32_t, 256>& count = counts[b];
    if (count[(items[0].first >> (8 * b)) & 0xFF] == n) continue;
    uint32_t at = 0;
    for (uint32_t& c : count) at += std::exchange(c, at);
    for (const SortItem& item : items) moved[count[(item.first >> (8 * b)) & 0xFF]++] = item;
    items.swap(moved);
  }
}

}  // namespace

void WordBuffer::Clear() {
  count_ = 0;
  words_.clear();
  std::fill(table_.begin(), table_.end(), Place{0, -1});
  tableStale_ = false;
}

// The 22 bytes of word and group, taken 8, 8 and 6 at a time; the three
// products are independent, and their high bits depend on every input bit.
uint64_t WordBuffer::Hash(const RawRecord& key) {
  uint64_t a, b, c = 0;
  std::memcpy(&a, key.data(), 8);
  std::memcpy(&b, key.data() + 8, 8);
  std::memcpy(&c, key.data() + 16, kBitsOffset - 16);
  return (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (c * 0x165667B19E3779F9ull);
}

// The place of the key's word, or the free place where it belongs.
size_t WordBuffer::Find(const RawRecord& key, uint64_t hash) const {
  const size_t mask = table_.size() - 1;
  const uint32_t tag = static_cast<uint32_t>(hash);
  size_t place = static_cast<size_t>(hash >> 40) & mask;
  for (;;) {
    const Place& at = table_[place];
    if (at.word < 0) return place;
    if (at.tag == tag && SameWordAndGroup(words_[static_cast<size_t>(at.word)].record, key)) return place;
    place = (place + 1) & mask;
  }
}

void WordBuffer::Rehash(size_t places) {
  table_.assign(places, Place{0, -1});
  for (size_t i = 0; i < words_.size(); ++i) {
    uint64_t hash = Hash(words_[i].record);
    table_[Find(words_[i].record, hash)] = {static_cast<uint32_t>(hash), static_cast<int32_t>(i)};
  }
  tableStale_ = false;
}

void WordBuffer::Add(std::string_view word, const RawRecord& moduleTemplate) {
  ++count_;
  RawRecord entry = moduleTemplate;
  std::memcpy(entry.data(), word.data(), std::min(word.size(), bookformat::kIndexWordLength));
  // At most half the places in use.  The place comes from the top 24 bits
  // of the hash: 2^24 places are twice the largest buffer.
  if (2 * (words_.size() + 1) > table_.size())
    Rehash(table_.empty() ? 1024 : 2 * table_.size());
  else if (tableStale_)
    Rehash(table_.size());
  const uint64_t hash = Hash(entry);
  const size_t place = Find(entry, hash);
  Place& at = table_[place];
  if (at.word >= 0) {
    FoldedWord& folded = words_[static_cast<size_t>(at.word)];
    OrInto(folded.record, entry);
    ++folded.entries;
  } else {
    at = {static_cast<uint32_t>(hash), static_cast<int32_t>(words_.size())};
    words_.push_back({entry, 1});
  }
}

const std::vector<WordBuffer::FoldedWord>& WordBuffer::SortedWords() {
  // The DOS program sorted every entry with a Shell sort and folded equal
  // words while merging; sorting the folded words gives the same records in
  // the same order.  The words are sorted as (first eight word bytes, place)
  // pairs, a byte at a time, which decides nearly every word without
  // comparing records; then they are moved into that order.
  const size_t n = words_.size();
  std::vector<SortItem> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = {BigEndian64(words_[i].record.data()), static_cast<uint32_t>(i)};
  auto before = [this](const SortItem& x, const SortItem& y) {
    if (x.first != y.first) return x.first < y.first;
    return CompareRecords(words_[x.second].record, words_[y.second].record) < 0;
  };
  if (n < 256) {
    std::sort(order.begin(), order.end(), before);
  } else {
    SortByFirstBytes(order);
    // Words alike in their first eight bytes are put in order among
    // themselves.
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && order[j].first == order[i].first) ++j;
      if (j - i > 1) std::sort(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j), before);
      i = j;
    }
  }
  // Position k takes the word at order[k]; each cycle of the permutation is
  // followed once, so the words move without a second copy of them.
  constexpr uint32_t kPlaced = UINT32_MAX;
  for (size_t k = 0; k < n; ++k) {
    if (order[k].second == kPlaced) continue;
    FoldedWord first = words_[k];
    size_t to = k;
    for (;;) {
      size_t from = order[to].second;
      order[to].second = kPlaced;
      if (from == k) {
        words_[to] = first;
        break;
      }
      words_[to] = words_[from];
      to = from;
    }
  }
  if (n > 0) tableStale_ = true;
  return words_;
}

}  // namespace indexer
