/*
 * Serves a picture's bytes from a file or from memory through one block interface. PcxInput reads
 * it in two independent ways: ReadAt fetches a stretch by offset without touching the sequential
 * state, while Seek and Next walk forward through one held block, and NextFromNewBlock fetches the
 * following one when that runs out. The length is taken once, on construction, and bounds both
 * ways of reading.
 */
#include "viewer/pcx_input.h"

#include "host/files.h"
#include "viewer/pcx_header.h"

namespace viewer {

namespace {

class FileSource : public BlockSource {
 public:
  explicit FileSource(std::string_view name) : file_(name, kInputBlockBytes, host::RecordFile::Mode::kRead) {
    length_ = file_.ByteLength();
  }
  long long Length() override { return length_; }
  std::string ReadBlock(long long n) override {
    long long start = n * static_cast<long long>(kInputBlockBytes);
    if (start >= length_) return {};
    // The file is asked for record n + 1, as its records count from 1 and the blocks here from 0.
    std::string block = file_.Read(n + 1);
    long long left = length_ - start;
    // The last record is cut to the real length: of a 5000-byte file, block 1 keeps 904 bytes.
    if (left < static_cast<long long>(block.size())) block.resize(static_cast<size_t>(left));
    return block;
  }
  void Close() override { file_.Close(); }

 private:
  host::RecordFile file_;
  long long length_ = 0;
};

class BytesSource : public BlockSource {
 public:
  explicit BytesSource(std::string bytes) : bytes_(std::move(bytes)) {}
  long long Length() override { return static_cast<long long>(bytes_.size()); }
  std::string ReadBlock(long long n) override {
    size_t start = static_cast<size_t>(n) * kInputBlockBytes;
    if (start >= bytes_.size()) return {};
    return bytes_.substr(start, kInputBlockBytes);
  }
  void Close() override {}

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<BlockSource> OpenFileSource(std::string_view name) {
  return std::make_unique<FileSource>(name);
}

std::unique_ptr<BlockSource> MemorySource(std::string bytes) {
  return std::make_unique<BytesSource>(std::move(bytes));
}

PcxInput::PcxInput(std::unique_ptr<BlockSource> source)
    : source_(std::move(source)), length_(source_->Length()) {}

std::string PcxInput::ReadAt(long long offset, size_t length) {
  std::string out;
  while (out.size() < length && offset < length_) {
    long long n = offset / static_cast<long long>(kInputBlockBytes);
    std::string block = source_->ReadBlock(n);
    size_t from = static_cast<size_t>(offset - n * static_cast<long long>(kInputBlockBytes));
    // A block shorter than the length promised ends the read; going on would add nothing and could
    // loop for ever.
    if (from >= block.size()) break;
    std::string_view part = std::string_view(block).substr(from, length - out.size());
    out += part;
    offset += static_cast<long long>(part.size());
  }
  return out;
}

void PcxInput::Seek(long long offset) {
  long long n = offset / static_cast<long long>(kInputBlockBytes);
  block_ = source_->ReadBlock(n);
  nextBlock_ = n + 1;
  len_ = block_.size();
  // Offset 128 gives block 0 and position 128, with block 1 next. An offset past the data is held
  // at the block's end, so Next moves on.
  pos_ = static_cast<size_t>(offset - n * static_cast<long long>(kInputBlockBytes));
  if (pos_ > len_) pos_ = len_;
}

int PcxInput::NextFromNewBlock() {
  if (nextBlock_ * static_cast<long long>(kInputBlockBytes) >= length_) return -1;
  block_ = source_->ReadBlock(nextBlock_++);
  len_ = block_.size();
  pos_ = 0;
  if (len_ == 0) return -1;
  return static_cast<unsigned char>(block_[pos_++]);
}

std::optional<std::array<uint8_t, 768>> FindPalette256(PcxInput& input) {
  // The marker byte and 768 colour bytes; a 769-byte file gives offset 0.
  const long long at = input.Length() - (kPalette256Bytes + 1);
  if (at < 0) return std::nullopt;
  std::string tail = input.ReadAt(at, kPalette256Bytes + 1);
  if (tail.size() != kPalette256Bytes + 1 || static_cast<unsigned char>(tail[0]) != kPaletteMarker)
    return std::nullopt;
  std::array<uint8_t, 768> palette;
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(tail[1 + i]);
  return palette;
}

}  // namespace viewer
