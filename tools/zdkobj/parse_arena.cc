#include "tools/zdkobj/parse_arena.h"

#include <cmark-gfm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace zdkobj {

namespace {

// Each block handed out carries its capacity in the word before it; the
// parser's structures need no more than a word's alignment.
constexpr size_t kWord = sizeof(uint64_t);
// Blocks freed up to this capacity are kept, one list a size, for the next
// request of that size: the parser frees and asks again all the time.
constexpr size_t kMaxListed = 512;
constexpr size_t kChunk = 256 * 1024;
constexpr size_t kKept = 8 * 1024 * 1024;

class Arena {
 public:
  ~Arena() {
    for (Chunk& c : chunks_) std::free(c.data);
    for (char* data : spare_) std::free(data);
  }

  void* Allocate(size_t size) {
    const size_t capacity = Round(size);
    if (capacity <= kMaxListed) {
      if (Free* f = lists_[capacity / kWord]) {
        lists_[capacity / kWord] = f->next;
        return f;
      }
    }
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < capacity + kWord) NewChunk(capacity + kWord);
    Chunk& c = chunks_.back();
    char* p = c.data + c.used + kWord;
    c.used += capacity + kWord;
    SetCapacity(p, capacity);
    return p;
  }

  void* Reallocate(void* old, size_t size) {
    if (!old) return Allocate(size);
    const size_t capacity = CapacityOf(old);
    if (size <= capacity) return old;
    // The last block of the chunk grows where it stands, as a growing
    // buffer's block usually is.
    const size_t wanted = Round(size);
    if (IsLast(old) && chunks_.back().size - chunks_.back().used >= wanted - capacity) {
      chunks_.back().used += wanted - capacity;
      SetCapacity(old, wanted);
      return old;
    }
    void* p = Allocate(size);
    std::memcpy(p, old, capacity);
    Release(old);
    return p;
  }

  void Release(void* p) {
    if (!p) return;
    const size_t capacity = CapacityOf(p);
    if (IsLast(p)) {
      chunks_.back().used -= capacity + kWord;
      return;
    }
    if (capacity <= kMaxListed) {
      Free* f = static_cast<Free*>(p);
      f->next = lists_[capacity / kWord];
      lists_[capacity / kWord] = f;
    }
    // A larger block waits for the reset.
  }

  // Every block goes back; chunks of the usual size stay, up to kKept
  // bytes, for the next tree (given back to the system and asked for again,
  // each would come back as fresh pages to fault in).
  void Reset() {
    for (Chunk& c : chunks_) {
      if (c.size == kChunk && spare_.size() < kKept / kChunk)
        spare_.push_back(c.data);
      else
        std::free(c.data);
    }
    chunks_.clear();
    for (Free*& f : lists_) f = nullptr;
  }

 private:
  struct Chunk {
    char* data;
    size_t size;
    size_t used;
  };
  struct Free {
    Free* next;
  };

  static size_t Round(size_t size) {
    if (size > SIZE_MAX / 2) throw std::bad_alloc();
    return size == 0 ? kWord : (size + kWord - 1) / kWord * kWord;
  }
  static size_t CapacityOf(const void* p) {
    uint64_t capacity;
    std::memcpy(&capacity, static_cast<const char*>(p) - kWord, kWord);
    return static_cast<size_t>(capacity);
  }
  static void SetCapacity(void* p, size_t capacity) {
    const uint64_t c = capacity;
    std::memcpy(static_cast<char*>(p) - kWord, &c, kWord);
  }
  bool IsLast(const void* p) const {
    if (chunks_.empty()) return false;
    const Chunk& c = chunks_.back();
    return static_cast<const char*>(p) + CapacityOf(p) == c.data + c.used;
  }
  void NewChunk(size_t least) {
    const size_t size = least > kChunk ? least : kChunk;
    chunks_.reserve(chunks_.size() + 1);
    char* data = nullptr;
    if (size == kChunk && !spare_.empty()) {
      data = spare_.back();
      spare_.pop_back();
    } else {
      data = static_cast<char*>(std::malloc(size));
      if (!data) throw std::bad_alloc();
    }
    chunks_.push_back(Chunk{data, size, 0});
  }

  std::vector<Chunk> chunks_;
  std::vector<char*> spare_;
  Free* lists_[kMaxListed / kWord + 1] = {};
};

// Made before main and gone after it, when no tree is left.
Arena theArena;
long liveTrees = 0;

void* Calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) throw std::bad_alloc();
  void* p = theArena.Allocate(count * size);
  std::memset(p, 0, count * size);
  return p;
}
void* Realloc(void* old, size_t size) { return theArena.Reallocate(old, size); }
void Release(void* p) { theArena.Release(p); }

cmark_mem kMemory = {Calloc, Realloc, Release};

}  // namespace

cmark_mem* ParseMemory() { return &kMemory; }

void TreeMade() { ++liveTrees; }

void TreeReleased() {
  if (--liveTrees == 0) theArena.Reset();
}

}  // namespace zdkobj
