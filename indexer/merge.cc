#include "indexer/merge.h"

#include <optional>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"

namespace indexer {

namespace {

constexpr size_t kRecordLength = bookformat::kIndexRecordLength;
// The index is read and the work file written this many records at a time.
constexpr size_t kRecordsPerBlock = 4096;

// The index file as a stream of records, ending in the end-of-input record.
class IndexReader {
 public:
  explicit IndexReader(const std::string& name) {
    if (!common::FileReadable(name)) return;
    file_.emplace(name, kRecordLength * kRecordsPerBlock, host::RecordFile::Mode::kRead);
    total_ = file_->ByteLength() / static_cast<long long>(kRecordLength);
  }

  // The next record, or the end-of-input record and false.
  bool Next(RawRecord& record) {
    if (read_ >= total_) {
      record = EndOfInput();
      return false;
    }
    if (read_ % static_cast<long long>(kRecordsPerBlock) == 0)
      block_ = file_->Read(read_ / static_cast<long long>(kRecordsPerBlock) + 1);
    size_t at = static_cast<size_t>(read_ % static_cast<long long>(kRecordsPerBlock)) * kRecordLength;
    std::memcpy(record.data(), block_.data() + at, kRecordLength);
    ++read_;
    return true;
  }

  void Close() {
    if (file_) file_->Close();
  }

 private:
  std::optional<host::RecordFile> file_;
  long long total_ = 0;
  long long read_ = 0;
  std::string block_;
};

// The work file, written from record 1 on.
class WorkWriter {
 public:
  // Never through a link planted under the work file's name.
  explicit WorkWriter(const std::string& name) : file_(name, host::TextOutput::Mode::kWork) {
    block_.reserve(kRecordLength * kRecordsPerBlock);
  }

  void Append(const RawRecord& record) {
    block_.append(record.data(), record.size());
    if (block_.size() >= kRecordLength * kRecordsPerBlock) {
      file_.Write(block_);
      block_.clear();
    }
  }

  void Close() {
    file_.Write(block_);
    block_.clear();
    file_.Close();
  }

 private:
  host::TextOutput file_;
  std::string block_;
};

// The "Merging" figure.  On a terminal it is rewritten in place whenever it
// changes; elsewhere only the last one is shown, when the merge is done.
class MergeFigure {
 public:
  explicit MergeFigure(Screen& screen) : screen_(screen), terminal_(screen.IsTerminal()) {}

  void Show(long long percent) {
    if (percent == shown_) return;
    shown_ = percent;
    if (terminal_) {
      screen_.ToColumnOne();
      screen_.Print(Text(percent));
      screen_.Flush();
    }
  }

  void Finish() {
    if (terminal_ || shown_ < 0) return;
    screen_.ToColumnOne();
    screen_.Print(Text(shown_));
  }

 private:
  static std::string Text(long long percent) { return "Merging " + host::NumberText(percent) + "% complete.  "; }

  Screen& screen_;
  const bool terminal_;
  long long shown_ = -1;  // the figure on the screen
};

}  // namespace

void DeleteNamedFile(const std::string& name) {
  try {
    if (common::FileReadable(name)) host::RemoveFile(host::Trim(name));
  } catch (const host::RunError&) {
  }
}

void SortAndMerge(WordBuffer& buffer, const IndexerNames& names, Screen& screen) {
  const std::vector<WordBuffer::FoldedWord>& words = buffer.SortedWords();
  const long count = buffer.Count();
  MergeFigure figure(screen);

  IndexReader index(names.indexName);
  WorkWriter work(names.workFile);

  // F is the next word of the buffer with all its entries folded in; p counts
  // the entries taken so far.  The progress figure changes only when p does,
  // and every real F is compared at least once, so showing the figure as F is
  // taken shows what a message before every comparison would.
  RawRecord a, f;
  bool aEnded = false, fEnded = false;
  long p = 0;
  size_t next = 0;
  auto takeF = [&] {
    if (next < words.size()) {
      f = words[next].record;
      p += words[next].entries;
      ++next;
      figure.Show(100LL * p / count);
    } else {
      f = EndOfInput();
      fEnded = true;
    }
  };
  auto readA = [&] { aEnded = !index.Next(a); };

  readA();
  takeF();
  while (!(aEnded && fEnded)) {
    int order = CompareRecords(a, f);
    if (order == 0) {
      OrInto(a, f);
      takeF();
    } else if (order < 0) {
      work.Append(a);
      readA();
    } else {
      work.Append(f);
      takeF();
    }
  }
  index.Close();
  work.Close();
  figure.Finish();

  CopyWorkOntoIndex(names, screen);
}

void CopyWorkOntoIndex(const IndexerNames& names, Screen& screen) {
  // The names are compared in capitals, as DOS names are, but the files are
  // opened under the names the merge used: on this host a capitalised
  // directory can be another directory (/tmp/w beside /tmp/W).
  const std::string& workFile = names.workFile;
  const std::string& indexFile = names.indexName;
  if (!common::FileReadable(workFile)) {
    screen.PrintLine();
    screen.PrintLine(host::UCase(workFile));
    screen.Print("^   Warning: file not found");
    screen.Beep();
    return;
  }
  if (host::UCase(workFile) == host::UCase(indexFile) || host::IsSameFile(workFile, indexFile)) {
    screen.EndRow();
    screen.PrintLine("Warning: file cannot be copied onto itself");
    screen.Beep();
    return;
  }
  DeleteNamedFile(indexFile);
  long long length = host::FileLength(workFile);
  long long records = host::RoundHalfEven(static_cast<double>(length) / static_cast<double>(kRecordLength));
  if (records * static_cast<long long>(kRecordLength) == length) {
    host::CopyFileBytes(workFile, indexFile);
  } else {
    // A work file cut inside a record: whole records only, the last one
    // completed with zero bytes as a record read does.
    host::RecordFile from(workFile, kRecordLength, host::RecordFile::Mode::kRead);
    host::RecordFile to(indexFile, kRecordLength, host::RecordFile::Mode::kCreate);
    for (long long n = 1; n <= records; ++n) to.Write(n, from.Read(n));
    from.Close();
    to.Close();
  }
  DeleteNamedFile(workFile);
  screen.Print("Word Count " + host::NumberText(records, false));
}

}  // namespace indexer
