// The picture file as the decoder reads it: in blocks of 4096 bytes, one byte
// at a time, from a file or (for tests and fuzzing) from memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {
class RecordFile;
}

namespace viewer {

constexpr size_t kInputBlockBytes = 4096;

// Where the blocks come from.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  virtual long long Length() = 0;
  // Block n (from 0) of kInputBlockBytes, shorter at the end of the file.
  virtual std::string ReadBlock(long long n) = 0;
  virtual void Close() = 0;
};

// Throws host::RunError when the file cannot be opened.
std::unique_ptr<BlockSource> OpenFileSource(std::string_view name);
std::unique_ptr<BlockSource> MemorySource(std::string bytes);

class PcxInput {
 public:
  explicit PcxInput(std::unique_ptr<BlockSource> source);

  long long Length() const { return length_; }
  // length bytes from offset, cut at the end of the file.
  std::string ReadAt(long long offset, size_t length);
  // Sequential reading, starting at Seek's offset.
  void Seek(long long offset);
  // The next byte, or -1 at the end of the file.
  int Next() {
    if (pos_ < len_) return static_cast<unsigned char>(block_[pos_++]);
    return NextFromNewBlock();
  }
  void Close() { source_->Close(); }

 private:
  int NextFromNewBlock();

  std::unique_ptr<BlockSource> source_;
  long long length_;
  long long nextBlock_ = 0;
  std::string block_;
  size_t pos_ = 0, len_ = 0;
};

// The 768-byte palette that follows the 0x0C marker at length - 769, or
// nothing when the marker is not there (or the file is too short to hold it).
std::optional<std::array<uint8_t, 768>> FindPalette256(PcxInput& input);

}  // namespace viewer
