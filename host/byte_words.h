// Eight bytes of text told at once.  The converter, the dumper, the index
// builder and the reader's search pass over megabytes of text a byte at a
// time looking for the few that matter; most runs of eight hold none of
// them and are passed in one step.  (Only whether a word holds a byte of a
// kind counts: a byte found may make a higher one look found too.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace host {

// The eight bytes at `at`, in the machine's order, read without alignment.
inline uint64_t EightBytes(const void* at) {
  uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = kEachByte * 0x80;

// One of the bytes is below n (n at most 0x80).
inline bool HasByteBelow(uint64_t w, uint8_t n) { return ((w - kEachByte * n) & ~w & kHighBits) != 0; }
// One of the bytes is c.
inline bool HasByte(uint64_t w, uint8_t c) {
  const uint64_t v = w ^ (kEachByte * c);
  return ((v - kEachByte) & ~v & kHighBits) != 0;
}
// All eight are printable ASCII, 0x20 to 0x7E.
inline bool AllPrintableAscii(uint64_t w) { return !HasByteBelow(w, 0x20) && !HasByte(w, 0x7F) && (w & kHighBits) == 0; }

// The high bit of each byte of w that lies strictly between low and high
// (low below 0x80, high at most 0x80), for a w without bytes above 0x7F: no
// carry crosses a byte, so this one is exact byte by byte.
constexpr uint64_t BytesBetween(uint64_t w, unsigned low, unsigned high) {
  const uint64_t seven = w & (kEachByte * 0x7F);
  return (kEachByte * (0x7F + high) - seven) & ~w & (seven + kEachByte * (0x7F - low)) & kHighBits;
}

// The end of the run of printable ASCII that begins at i.
inline size_t PrintableAsciiRunEnd(std::string_view bytes, size_t i) {
  while (i + 8 <= bytes.size() && AllPrintableAscii(EightBytes(bytes.data() + i))) i += 8;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i] - 0x20) < 0x5F) ++i;
  return i;
}

// Whether every byte of bytes is below 0x80.
inline bool AllAscii(std::string_view bytes) {
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) seen |= EightBytes(bytes.data() + i);
  for (; i < bytes.size(); ++i) seen |= static_cast<unsigned char>(bytes[i]);
  return (seen & kHighBits) == 0;
}

}  // namespace host
