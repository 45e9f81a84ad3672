#include "indexer/word_buffer.h"

#include <algorithm>
#include <utility>

#include "host/byte_words.h"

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

namespace {

constexpr uint64_t kBlanks = host::kEachByte * ' ';
constexpr uint64_t kLowSixBytes = 0x0000FFFFFFFFFFFFull;

// The m bytes at p (0 ... 8) followed by blanks, as the 8 bytes of a padded
// word; no byte past p + m is read.
[[gnu::always_inline]] inline uint64_t LoadPadded(const char* p, size_t m) {
  if (m >= 8) return host::EightBytes(p);
  if (m == 0) return kBlanks;
  uint64_t v;
  if (m >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + m - 4, 4);
    v = low | static_cast<uint64_t>(high) << (8 * (m - 4));
  } else {
    v = static_cast<unsigned char>(p[0]) | static_cast<uint64_t>(static_cast<unsigned char>(p[m / 2])) << (8 * (m / 2)) |
        static_cast<uint64_t>(static_cast<unsigned char>(p[m - 1])) << (8 * (m - 1));
  }
  const uint64_t mask = (1ull << (8 * m)) - 1;
  return (v & mask) | (kBlanks & ~mask);
}

}  // namespace

[[gnu::always_inline]] inline WordBuffer::Key WordBuffer::KeyOf(const RawRecord& record) {
  return {host::EightBytes(record.data()), host::EightBytes(record.data() + 8),
          host::EightBytes(record.data() + 16) & kLowSixBytes};
}

// The key is read straight from the word: building the record first and
// reading it back would make each word wait for its own bytes to be stored.
[[gnu::always_inline]] inline WordBuffer::Key WordBuffer::KeyOf(std::string_view word, const RawRecord& moduleTemplate) {
  const char* p = word.data();
  const size_t n = std::min(word.size(), bookformat::kIndexWordLength);
  uint16_t group;
  std::memcpy(&group, moduleTemplate.data() + kGroupOffset, 2);
  const uint64_t a = LoadPadded(p, std::min<size_t>(n, 8));
  const uint64_t b = n > 8 ? LoadPadded(p + 8, std::min<size_t>(n - 8, 8)) : kBlanks;
  const uint64_t c = (n > 16 ? LoadPadded(p + 16, n - 16) : kBlanks) & 0xFFFFFFFFull;
  return {a, b, c | static_cast<uint64_t>(group) << 32};
}

// The three products are independent, and their high bits depend on every
// bit of the key.
inline uint64_t WordBuffer::Hash(const Key& key) {
  return (key.a * 0x9E3779B97F4A7C15ull) ^ (key.b * 0xC2B2AE3D27D4EB4Full) ^ (key.c * 0x165667B19E3779F9ull);
}

// The place of the key's word, or the free place where it belongs.
size_t WordBuffer::Find(const Key& key, uint64_t hash) const {
  const size_t mask = table_.size() - 1;
  const uint32_t tag = static_cast<uint32_t>(hash);
  size_t place = static_cast<size_t>(hash >> 40) & mask;
  for (;;) {
    const Place& at = table_[place];
    if (at.word < 0) return place;
    if (at.tag == tag && KeyOf(words_[static_cast<size_t>(at.word)].record) == key) return place;
    place = (place + 1) & mask;
  }
}

void WordBuffer::Rehash(size_t places) {
  table_.assign(places, Place{0, -1});
  for (size_t i = 0; i < words_.size(); ++i) {
    const Key key = KeyOf(words_[i].record);
    const uint64_t hash = Hash(key);
    table_[Find(key, hash)] = {static_cast<uint32_t>(hash), static_cast<int32_t>(i)};
  }
  tableStale_ = false;
}

void WordBuffer::Add(std::string_view word, const RawRecord& moduleTemplate) {
  ++count_;
  // At most half the places in use.  The place comes from the top 24 bits
  // of the hash, enough for the 2^24 places the largest buffer (2^22 words)
  // can need.
  if (2 * (words_.size() + 1) > table_.size())
    Rehash(table_.empty() ? 1024 : 2 * table_.size());
  else if (tableStale_)
    Rehash(table_.size());
  const Key key = KeyOf(word, moduleTemplate);
  const uint64_t hash = Hash(key);
  Place& at = table_[Find(key, hash)];
  if (at.word >= 0) {
    FoldedWord& folded = words_[static_cast<size_t>(at.word)];
    OrInto(folded.record, moduleTemplate);
    ++folded.entries;
  } else {
    at = {static_cast<uint32_t>(hash), static_cast<int32_t>(words_.size())};
    RawRecord entry = moduleTemplate;
    std::memcpy(entry.data(), word.data(), std::min(word.size(), bookformat::kIndexWordLength));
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
