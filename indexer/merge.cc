#include "indexer/merge.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/interrupts.h"
#include "host/run_error.h"

namespace indexer {

namespace {

constexpr size_t kRecordLength = bookformat::kIndexRecordLength;
// The index is read and the work file written this many records at a time.
constexpr size_t kRecordsPerBlock = 4096;
// The spill file is written and read this many records at a time; the final
// merge holds a block of each run.
constexpr long long kSpillBlockRecords = 256;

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

// Records written one after the other from record 1 on: the work file, or
// the index when it is written from memory.
class RecordWriter {
 public:
  // Never through a link planted under the name.
  explicit RecordWriter(const std::string& name) : file_(name, host::TextOutput::Mode::kWork) {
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

std::string MergingText(long long percent) { return "Merging " + host::NumberText(percent) + "% complete.  "; }

// The "Merging" figure: 100 p / count, p the buffer entries taken so far.
// The DOS program wrote it before every comparison of the merge; the figure
// changes only when p does, and every word taken is compared at least once,
// so showing it as each word is taken shows the same figures in the same
// order.  A terminal sees each figure rewritten in place; without one only
// the last is shown, when the merge is done.
class Progress {
 public:
  Progress(long count, Screen& screen) : count_(count), screen_(screen), terminal_(screen.IsTerminal()) {}

  void Taken(long entries) {
    p_ += entries;
    long long percent = 100LL * p_ / count_;
    if (percent == shown_) return;
    shown_ = percent;
    // A long merge is a place to stop when asked, a hundred times over.
    host::ThrowIfInterrupted();
    if (terminal_) {
      screen_.ToColumnOne();
      screen_.Print(MergingText(percent));
      screen_.Flush();
    }
  }

  void Done() {
    if (!terminal_ && shown_ >= 0) {
      screen_.ToColumnOne();
      screen_.Print(MergingText(shown_));
    }
  }

 private:
  long count_;
  Screen& screen_;
  bool terminal_;
  long p_ = 0;
  long long shown_ = -1;  // the figure on the screen
};

// The merge on disk: the index file and the buffer's words in, the work
// file out, then the work file copied onto the index.
void StreamMerge(const std::vector<WordBuffer::FoldedWord>& words, long count, const IndexerNames& names,
                 Screen& screen) {
  IndexReader index(names.indexName);
  RecordWriter work(names.workFile);
  Progress progress(count, screen);

  // F is the next word of the buffer with all its entries folded in.
  RawRecord a, f;
  bool aEnded = false, fEnded = false;
  size_t next = 0;
  auto takeF = [&] {
    if (next < words.size()) {
      f = words[next].record;
      progress.Taken(words[next].entries);
      ++next;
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
  progress.Done();

  CopyWorkOntoIndex(names, screen);
}

// The order of CompareRecords as three numbers compared in turn: word bytes
// 1-8, 9-16 and 17-20 big-endian, then the group (signed, so its sign bit is
// turned).  The end of a run is above every record.
struct RecordOrder {
  uint64_t words, more, rest;

  static RecordOrder Of(const RawRecord& r) {
    return {BigEndian64(r.data()), BigEndian64(r.data() + 8),
            (BigEndian64(r.data() + 16) & 0xFFFFFFFF00000000ull) |
                static_cast<uint16_t>(static_cast<uint16_t>(RecordGroup(r)) ^ 0x8000u)};
  }
  static RecordOrder End() { return {UINT64_MAX, UINT64_MAX, UINT64_MAX}; }
  bool operator<(const RecordOrder& o) const {
    if (words != o.words) return words < o.words;
    if (more != o.more) return more < o.more;
    return rest < o.rest;
  }
};

// A run as the final merge reads it: records in memory, or the blocks of
// the spill file it was written to, a block at a time.
struct RunCursor {
  RecordOrder head;
  const RawRecord* at = nullptr;
  const RawRecord* end = nullptr;
  // Spilled runs only: the next block, the records still in the file, and
  // the block read last.
  long long nextBlock = 0, left = 0;
  std::vector<RawRecord> block;
  std::string bytes;
  std::function<void(long long, std::string&)> read;

  void Start() {
    if (at == end) Refill();
    head = at == end ? RecordOrder::End() : RecordOrder::Of(*at);
  }
  void Advance() {
    // Too many runs are read at once for the processor to see each
    // stream: the records a few lines on are asked for now.
    if (end - at > 16) __builtin_prefetch(at + 16);
    if (++at == end) Refill();
    head = at == end ? RecordOrder::End() : RecordOrder::Of(*at);
  }
  void Refill() {
    if (left == 0) return;
    read(nextBlock++, bytes);
    const size_t n = static_cast<size_t>(std::min<long long>(left, kSpillBlockRecords));
    block.resize(n);
    std::memcpy(block.data(), bytes.data(), n * kRecordLength);
    left -= static_cast<long long>(n);
    at = block.data();
    end = at + n;
  }
};

// The runs merged into one sequence ascending by key, through a tree of
// losers: each record written costs one comparison per level.  The runs hold
// distinct groups, so no key is in two of them.
void WriteRuns(std::vector<RunCursor>& cursors, const std::string& name) {
  RecordWriter out(name);
  for (RunCursor& c : cursors) c.Start();
  const size_t k = cursors.size();
  if (k == 1) {
    for (RunCursor& c = cursors[0]; c.at != c.end; c.Advance()) out.Append(*c.at);
  } else if (k > 1) {
    // Node n (1 ... k-1) holds the loser of its match; run i plays from
    // leaf k + i, whose parent is (k + i) / 2.
    auto beats = [&](size_t x, size_t y) { return cursors[x].head < cursors[y].head; };
    std::vector<size_t> loser(k), winner(2 * k);
    for (size_t i = 0; i < k; ++i) winner[k + i] = i;
    for (size_t n = k - 1; n >= 1; --n) {
      size_t x = winner[2 * n], y = winner[2 * n + 1];
      if (beats(y, x)) std::swap(x, y);
      winner[n] = x;
      loser[n] = y;
    }
    size_t top = winner[1];
    while (cursors[top].at != cursors[top].end) {
      out.Append(*cursors[top].at);
      cursors[top].Advance();
      for (size_t n = (k + top) / 2; n >= 1; n /= 2)
        if (beats(loser[n], top)) std::swap(loser[n], top);
    }
  }
  out.Close();
}

}  // namespace

// Runs of records, each from a block of its own, in a file of the run's own
// beside the work file (created 0600, removed when the index is done).
class MergedIndex::SpillFile {
 public:
  explicit SpillFile(const std::string& workFile)
      : name_(host::CreateTemporaryBeside(workFile, 0600)),
        file_(name_, kRecordLength * kSpillBlockRecords, host::RecordFile::Mode::kReadWrite) {}
  ~SpillFile() {
    try {
      file_.Close();
      host::RemoveFile(name_);
    } catch (const host::RunError&) {
    }
  }
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  // Writes the records from the next free block on and returns that block.
  long long Write(const std::vector<RawRecord>& records) {
    const long long first = next_;
    const char* bytes = records.front().data();
    for (size_t i = 0; i < records.size(); i += kSpillBlockRecords) {
      const size_t n = std::min<size_t>(kSpillBlockRecords, records.size() - i);
      file_.Write(next_++, std::string_view(bytes + i * kRecordLength, n * kRecordLength));
    }
    return first;
  }
  void Read(long long block, std::string& bytes) { file_.Read(block, bytes); }

 private:
  std::string name_;
  host::RecordFile file_;
  long long next_ = 1;
};

MergedIndex::MergedIndex(long long heldRecords) : heldLimit_(heldRecords) {}
MergedIndex::~MergedIndex() = default;

void DeleteNamedFile(const std::string& name) {
  try {
    if (common::FileReadable(name)) host::RemoveFile(host::Trim(name));
  } catch (const host::RunError&) {
  }
}

void SortAndMerge(WordBuffer& buffer, const IndexerNames& names, Screen& screen) {
  StreamMerge(buffer.SortedWords(), buffer.Count(), names, screen);
}

void MergedIndex::Merge(WordBuffer& buffer, const IndexerNames& names, Screen& screen) {
  const std::vector<WordBuffer::FoldedWord>& words = buffer.SortedWords();
  if (held_ && records_ + static_cast<long long>(words.size()) > heldLimit_) {
    // Memory is short for the index: it goes to disk, and streams from now on.
    WriteHeld(names);
    DropRuns();
    held_ = false;
  }
  if (!held_) {
    StreamMerge(words, buffer.Count(), names, screen);
    return;
  }

  // The first merge makes the files a streaming merge would make, so that a
  // work file or an index that cannot be written stops the run where it
  // always has.  The work file is removed at once; the index stays empty
  // until it is written whole.
  const bool first = !merged_;
  if (first) {
    host::TextOutput(names.workFile).Close();
    DeleteNamedFile(names.workFile);
  }
  Progress progress(buffer.Count(), screen);
  for (const WordBuffer::FoldedWord& word : words) progress.Taken(word.entries);
  MergeHeld(words);
  if (!words.empty()) {
    int last = RecordGroup(words.front().record);
    for (const WordBuffer::FoldedWord& word : words) last = std::max(last, RecordGroup(word.record));
    SpillBelow(last, names);
  }
  merged_ = true;
  progress.Done();
  if (first) host::TextOutput(names.indexName).Close();
  screen.Print("Word Count " + host::NumberText(records_, false));
}

void MergedIndex::MergeHeld(const std::vector<WordBuffer::FoldedWord>& words) {
  if (words.empty()) return;
  const int group = RecordGroup(words.front().record);
  bool oneGroup = true;
  for (const WordBuffer::FoldedWord& word : words)
    if (RecordGroup(word.record) != group) {
      oneGroup = false;
      break;
    }
  if (oneGroup) {
    std::vector<RawRecord> load;
    load.reserve(words.size());
    for (const WordBuffer::FoldedWord& word : words) load.push_back(word.record);
    MergeIntoRun(group, std::move(load));
    return;
  }
  // A buffer of several groups (the run fills it with one group only): each
  // group's words, still ascending, into the run of that group.
  std::map<int, std::vector<RawRecord>> byGroup;
  for (const WordBuffer::FoldedWord& word : words) byGroup[RecordGroup(word.record)].push_back(word.record);
  for (auto& [g, load] : byGroup) MergeIntoRun(g, std::move(load));
}

void MergedIndex::MergeIntoRun(int group, std::vector<RawRecord> load) {
  auto run = std::lower_bound(runs_.begin(), runs_.end(), group, [](const Run& r, int g) { return r.group < g; });
  if (run != runs_.end() && run->group == group && run->spillBlock != 0) Unspill(*run);
  if (run == runs_.end() || run->group != group) {
    const long long added = static_cast<long long>(load.size());
    runs_.insert(run, Run{group, std::move(load)});
    records_ += added;
    return;
  }
  // A group merged again (its buffer was full): fold the new load in.
  const std::vector<RawRecord>& old = run->records;
  std::vector<RawRecord> merged;
  merged.reserve(old.size() + load.size());
  size_t i = 0, j = 0;
  while (i < old.size() && j < load.size()) {
    int order = CompareRecords(old[i], load[j]);
    if (order < 0) {
      merged.push_back(old[i++]);
    } else if (order > 0) {
      merged.push_back(load[j++]);
    } else {
      merged.push_back(old[i++]);
      OrInto(merged.back(), load[j++]);
    }
  }
  merged.insert(merged.end(), old.begin() + static_cast<long>(i), old.end());
  merged.insert(merged.end(), load.begin() + static_cast<long>(j), load.end());
  records_ += static_cast<long long>(merged.size()) - static_cast<long long>(old.size());
  run->records.swap(merged);
}

void MergedIndex::SpillBelow(int group, const IndexerNames& names) {
  for (Run& run : runs_) {
    if (run.group >= group) break;
    if (run.spillBlock != 0 || run.records.empty()) continue;
    if (!spill_) spill_ = std::make_unique<SpillFile>(names.workFile);
    run.spillBlock = spill_->Write(run.records);
    run.spillCount = static_cast<long long>(run.records.size());
    std::vector<RawRecord>().swap(run.records);
  }
}

void MergedIndex::Unspill(Run& run) {
  std::string bytes;
  run.records.resize(static_cast<size_t>(run.spillCount));
  for (long long at = 0, block = run.spillBlock; at < run.spillCount; at += kSpillBlockRecords, ++block) {
    spill_->Read(block, bytes);
    const size_t n = static_cast<size_t>(std::min(kSpillBlockRecords, run.spillCount - at));
    std::memcpy(run.records[static_cast<size_t>(at)].data(), bytes.data(), n * kRecordLength);
  }
  run.spillBlock = 0;
  run.spillCount = 0;
}

void MergedIndex::DropRuns() {
  runs_.clear();
  runs_.shrink_to_fit();
  spill_.reset();
}

void MergedIndex::WriteHeld(const IndexerNames& names) {
  if (!held_ || !merged_) return;
  std::vector<RunCursor> cursors;
  cursors.reserve(runs_.size());
  for (const Run& run : runs_) {
    RunCursor c;
    if (run.spillBlock != 0) {
      c.nextBlock = run.spillBlock;
      c.left = run.spillCount;
      c.read = [this](long long block, std::string& bytes) { spill_->Read(block, bytes); };
    } else if (!run.records.empty()) {
      c.at = run.records.data();
      c.end = c.at + run.records.size();
    } else {
      continue;
    }
    cursors.push_back(std::move(c));
  }
  WriteRuns(cursors, names.indexName);
}

void CopyWorkOntoIndex(const IndexerNames& names, Screen& screen) {
  // The names are compared in capitals, as DOS names are, but the files are
  // opened under the names the merge used: on this host a capitalised
  // directory can be another directory (/tmp/w beside /tmp/W).
  const std::string& workFile = names.workFile;
  const std::string& indexFile = names.indexName;
  if (!common::FileReadable(workFile)) {
    if (screen.IsTerminal()) {
      screen.PrintLine();
      screen.PrintLine(workFile);
      screen.Print("^   Warning: file not found");
    } else {
      screen.EndRow();
    }
    screen.Message("Warning: file not found: " + workFile);
    screen.Beep();
    return;
  }
  if (host::UCase(workFile) == host::UCase(indexFile) || host::IsSameFile(workFile, indexFile)) {
    screen.PrintMessage("Warning: file cannot be copied onto itself");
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
