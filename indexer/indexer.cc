#include "indexer/indexer.h"

#include <algorithm>
#include <new>
#include <optional>

#include "bookformat/book_names.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/files.h"
#include "host/run_error.h"
#include "indexer/command_line.h"
#include "indexer/merge.h"
#include "indexer/word_buffer.h"
#include "indexer/word_cutter.h"

namespace indexer {

namespace {

constexpr long kMinimumBufferSize = 256;
constexpr long kMaximumBufferSize = 4194304;
constexpr long long kMemoryShare = 8;  // the buffer takes an eighth of the memory
constexpr int kLastModuleNumber = 32767;  // module numbers are 16-bit counts
constexpr int kOverflowError = 6;
constexpr int kOutOfStringSpaceError = 14;
constexpr int kIndexingBlanks = 20;

// What a run shares.
struct IndexerState {
  explicit IndexerState(host::Console& console) : screen(console) {}

  Screen screen;
  IndexerNames names;
  std::string bookDirectory;        // as the messages show it
  std::string bookDirectoryOnHost;  // the same directory, resolved once
  std::optional<WordBuffer> buffer;
  std::optional<MergedIndex> index;
  int moduleNumber = 0;
  int previousGroup = 0;
};

void Merge(IndexerState& state) {
  state.index->Merge(*state.buffer, state.names, state.screen);
  state.buffer->Clear();
}

// Every word of a module goes into the buffer, which is merged when full.
class BufferSink : public WordSink {
 public:
  BufferSink(IndexerState& state, int module) : state_(state), template_(ModuleTemplate(module)) {}

  void AddWord(std::string_view word) override {
    state_.buffer->Add(word, template_);
    if (state_.buffer->Full()) Merge(state_);
  }

 private:
  IndexerState& state_;
  RawRecord template_;
};

void IndexModule(IndexerState& state, const std::string& shownName, host::TextInput& text) {
  state.screen.ToColumnOne();
  state.screen.PrintLine("Indexing " + shownName + host::Space(kIndexingBlanks));

  const int module = state.moduleNumber;
  const int group = bookformat::ModuleGroup(module);
  // A buffer holds one group only.
  if (group != state.previousGroup && module > 1) Merge(state);
  state.previousGroup = group;

  BufferSink sink(state, module);
  WordCutter cutter(sink);
  cutter.BeginModule();
  std::string line;
  while (text.ReadLine(line)) cutter.AddLine(line);
  cutter.EndModule();
  text.Close();
}

// Opens the module's text file; false when it cannot be opened, which is
// when FileExists says it does not exist.  The opening is the test: testing
// first would open every module twice.
bool OpenModule(const std::string& name, std::optional<host::TextInput>& text) {
  try {
    text.emplace(name);
    return true;
  } catch (const host::RunError&) {
    return false;
  }
}

// The file name of a module file list line: the text before a "|" at the
// second position or later, trimmed.
std::string ModuleFileOfLine(const std::string& line) {
  long bar = host::InStr(line, "|");
  return host::Trim(bar > 1 ? host::Left(line, bar - 1) : line);
}

void IndexModules(IndexerState& state) {
  state.moduleNumber = 0;
  state.buffer->Clear();
  host::TextInput list(state.names.moduleList);
  std::string line;
  while (list.ReadLine(line)) {
    if (state.moduleNumber == kLastModuleNumber) throw host::RunError(kOverflowError, state.names.moduleList);
    ++state.moduleNumber;
    std::string name = ModuleFileOfLine(line);
    std::optional<host::TextInput> text;
    if (!name.empty()) {
      if (host::ResolveExisting(name) && OpenModule(name, text))
        IndexModule(state, name, *text);
      else if (OpenModule(state.bookDirectoryOnHost + name, text))
        IndexModule(state, state.bookDirectory + name, *text);
    }
    // A file found nowhere is skipped; its number stays taken.
  }
  if (state.buffer->Count() > 0) Merge(state);
  list.Close();
}

void ShowCannotStart(Screen& screen, const std::string& reason) {
  screen.PrintLine("ZDKINDEX: Error - " + reason);
  screen.PrintLine("          Unable to proceed");
}

bool SameFile(const std::string& a, const std::string& b) {
  return host::UCase(a) == host::UCase(b) || host::IsSameFile(a, b);
}

// Names that would make the run destroy its own input.  The index and the
// work file are deleted at the start and rewritten by every merge.
std::optional<std::string> ConflictingNames(const IndexerNames& names) {
  if (SameFile(names.indexName, names.moduleList)) return "The index file is the module file list";
  if (SameFile(names.workFile, names.moduleList)) return "The work file is the module file list";
  if (SameFile(names.workFile, names.indexName)) return "The work file is the index file";
  return std::nullopt;
}

// Two spellings of one file (./X.$W$ and X.$W$, a linked directory) show only
// once the file is there: the work file is created for a moment to look.
bool WorkFileIsIndex(const IndexerNames& names) {
  try {
    host::TextOutput(names.workFile).Close();
  } catch (const host::RunError&) {
    return false;  // cannot be created: the first merge reports it
  }
  bool same = common::FileReadable(names.indexName) && host::IsSameFile(names.workFile, names.indexName);
  DeleteNamedFile(names.workFile);
  return same;
}

// The banner and the three names, after the screen is cleared.
void ShowBanner(IndexerState& state, long long memory, long size) {
  Screen& screen = state.screen;
  screen.PrintLine();
  screen.PrintLine("ZDK Index builder 1.01");
  const bool memoryLow = size == kMinimumBufferSize;
  screen.Print("Available memory: " + host::NumberText(memory) + ", buffer size=" +
               host::NumberText(size, memoryLow));
  if (memoryLow) {
    screen.Print("(Warning: memory low)");
    screen.Beep();
  }
  screen.PrintLine();
  screen.PrintLine();
  screen.PrintLine("Indexing: " + state.names.moduleList);
  screen.PrintLine("To: " + state.names.indexName);
  screen.PrintLine("Work file: " + state.names.workName);
}

// The directory where the module file list is found, as the messages show
// it and as the host names it.
void FindBookDirectory(IndexerState& state) {
  state.bookDirectory = common::FindFileDirectory(state.names.moduleList);
  state.bookDirectoryOnHost = state.bookDirectory;
  if (auto resolved = host::ResolveExisting(state.bookDirectory)) {
    state.bookDirectoryOnHost = *resolved;
    if (state.bookDirectoryOnHost.back() != '/') state.bookDirectoryOnHost += '/';
  }
}

// The index's name as one more line of the book's PACKING.LST, when there is one.
void AddToPackingList(IndexerState& state) {
  std::string packingList = state.bookDirectory + bookformat::kPackingList;
  if (!common::FileReadable(packingList)) return;
  host::TextOutput packing(packingList, host::TextOutput::Mode::kAppend);
  packing.WriteLine(common::StripPath(state.names.indexName));
  packing.Close();
}

int Run(IndexerState& state, const IndexerSettings& settings) {
  Screen& screen = state.screen;
  const long long memory = settings.availableMemory;
  long size = settings.forcedBufferSize > 0 ? settings.forcedBufferSize : BufferSize(memory);
  if (size > memory / static_cast<long long>(bookformat::kIndexRecordLength)) {
    screen.ClearScreen();
    ShowCannotStart(screen, "Insufficient memory ");
    return 1;
  }
  state.buffer.emplace(size);
  // The index is held in memory while it is no larger than the buffer.
  state.index.emplace(size);

  screen.ClearScreen();
  state.names = DeriveNames(ParseCommandTail(settings.commandTail), settings.temp);
  ShowBanner(state, memory, size);

  if (auto conflict = ConflictingNames(state.names)) {
    screen.Beep();
    ShowCannotStart(screen, *conflict);
    return 1;
  }
  DeleteNamedFile(state.names.indexName);
  DeleteNamedFile(state.names.workFile);
  if (WorkFileIsIndex(state.names)) {
    screen.Beep();
    ShowCannotStart(screen, "The work file is the index file");
    return 1;
  }
  FindBookDirectory(state);

  IndexModules(state);
  state.index->WriteHeld(state.names);

  // Without a single word there was no merge; an index without records is
  // still the book's index, and PACKING.LST is about to name it.
  if (!common::FileReadable(state.names.indexName)) host::TextOutput(state.names.indexName).Close();
  AddToPackingList(state);

  screen.EndRow();
  screen.PrintLine("ZDKINDEX: Complete, no errors detected");
  screen.PrintLine("Press any key to continue");
  screen.WaitForKey();
  return 0;
}

void ShowUnexpectedError(Screen& screen, int code) {
  screen.Beep();
  screen.EndRow();
  screen.PrintLine("ZDKINDEX Unexpected error " + host::NumberText(9000 + code) + "-" + host::NumberText(0, false));
  if (code == kOutOfStringSpaceError || code == host::err::kOutOfMemory) screen.PrintLine("   (Insufficient memory)");
  screen.PrintLine("Press any key to exit");
  screen.WaitForKey();
}

}  // namespace

long BufferSize(long long availableMemory) {
  long long size = availableMemory / static_cast<long long>(bookformat::kIndexRecordLength) / kMemoryShare;
  return static_cast<long>(std::clamp<long long>(size, kMinimumBufferSize, kMaximumBufferSize));
}

int RunIndexer(const IndexerSettings& settings, host::Console& console) {
  IndexerState state(console);
  int code;
  try {
    int status = Run(state, settings);
    state.screen.Flush();
    return status;
  } catch (const host::RunError& e) {
    code = e.Number();
  } catch (const std::bad_alloc&) {
    code = host::err::kOutOfMemory;
  }
  // The index keeps every merge done before the failure.
  try {
    if (state.index) state.index->WriteHeld(state.names);
  } catch (const host::RunError&) {
  } catch (const std::bad_alloc&) {
  }
  ShowUnexpectedError(state.screen, code);
  state.screen.Flush();
  return 2;
}

}  // namespace indexer
