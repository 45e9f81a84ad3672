#include "indexer/indexer.h"

#include <algorithm>
#include <new>
#include <optional>

#include "bookformat/book_ceilings.h"
#include "bookformat/book_names.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/file_tree.h"
#include "host/files.h"
#include "host/interrupts.h"
#include "host/run_directory.h"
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
constexpr int kLastModuleNumber = bookformat::kMaxModules;  // module numbers are 16-bit counts
constexpr int kOverflowError = 6;
constexpr int kOutOfStringSpaceError = 14;
constexpr int kIndexingBlanks = 20;

void RemoveName(const std::string& name) {
  try {
    host::RemoveFile(name);
  } catch (const host::RunError&) {
  }
}

// What a run shares.
//
// The merges write the new index to a temporary file beside the index, which
// takes the index's name only when the run is complete: until then, and
// after any failure, the previous index stays as it was.  The default work
// file has a name of its own in its directory, so that two runs sharing TEMP
// never mix their records; a work file named with /W- is used under that
// name.  Whatever of these is still there when the run ends is removed.
struct IndexerState {
  explicit IndexerState(host::Console& console) : screen(console) {}
  ~IndexerState() {
    if (!stagedIndex.empty()) RemoveName(stagedIndex);
    if (!mergeNames.workFile.empty()) RemoveName(mergeNames.workFile);
  }
  IndexerState(const IndexerState&) = delete;
  IndexerState& operator=(const IndexerState&) = delete;

  Screen screen;
  IndexerNames names;       // as given and shown
  bool ownWorkName = true;  // no /W-: the work file gets a unique name
  IndexerNames mergeNames;  // the files the merges use, once staged
  std::string stagedIndex;  // the new index until the run is complete
  std::string bookDirectory;        // as the messages show it
  std::string bookDirectoryOnHost;  // the same directory, resolved once
  std::string bookTree;             // its real path: where modules may be
  std::optional<WordBuffer> buffer;
  std::optional<MergedIndex> index;
  int moduleNumber = 0;
  int previousGroup = 0;
};

// The new index and the work file, made when the first merge needs them: a
// directory that cannot take them is reported there, after the modules
// indexed so far have been shown.
void StageIndex(IndexerState& state) {
  if (!state.stagedIndex.empty()) return;
  IndexerNames staged = state.names;
  staged.indexName = host::CreateTemporaryBeside(state.names.indexName, 0644);
  state.stagedIndex = staged.indexName;
  if (state.ownWorkName) staged.workFile = host::CreateTemporaryBeside(state.names.workFile, 0600);
  state.mergeNames = staged;
}

void Merge(IndexerState& state) {
  StageIndex(state);
  state.index->Merge(*state.buffer, state.mergeNames, state.screen);
  state.buffer->Clear();
}

// The run is complete: the new index takes the place of the previous one
// (a run without a single word gives an empty index).
void CommitIndex(IndexerState& state) {
  StageIndex(state);
  host::RenameFile(state.stagedIndex, state.names.indexName);
  state.stagedIndex.clear();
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

// A module of the list that is not indexed: its name (unless the Indexing
// line has just shown it) and why, in the form of the builder's warnings.
void ShowModuleWarning(IndexerState& state, const std::string& name, const std::string& why) {
  Screen& screen = state.screen;
  screen.EndRow();
  if (!name.empty()) screen.PrintLine(name);
  screen.PrintLine("^   Warning: " + why);
  screen.Beep();
}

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
  // A file that fails while it is read (an I/O error) is a book file that
  // cannot be read, not a failure of the run; the words read before the
  // failure stay indexed.  Failures of the merges are the run's own.
  bool unreadable = false;
  for (;;) {
    bool more = false;
    try {
      more = text.ReadLine(line);
    } catch (const host::RunError&) {
      unreadable = true;
    }
    if (!more) break;
    cutter.AddLine(line);
  }
  cutter.EndModule();
  try {
    text.Close();
  } catch (const host::RunError&) {
  }
  if (unreadable) ShowModuleWarning(state, "", "module file cannot be read");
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

// The module a list line names: under its own name, else in the book's
// directory.  A list is a book file and may come from anyone: a line that
// leads out of the book's directory (/home/.../.bashrc, ../../secret, a link
// planted in the book) is not indexed, with a warning naming it; otherwise
// the book's search would find the user's own words.
void IndexListedModule(IndexerState& state, const std::string& name) {
  struct Place {
    std::string open, shown;
  };
  const Place places[] = {{name, name},
                          {state.bookDirectoryOnHost + name, state.bookDirectory + name}};
  std::string outside, outsideReal;  // the first place found outside the book
  for (const Place& place : places) {
    if (&place == &places[0] && !host::ResolveExisting(name)) continue;
    const std::string real = host::RealPath(place.open);
    if (real.empty()) continue;
    if (!host::RealPathInside(real, {state.bookTree})) {
      if (outside.empty()) {
        outside = place.shown;
        outsideReal = real;
      }
      continue;
    }
    std::optional<host::TextInput> text;
    if (OpenModule(place.open, text)) {
      IndexModule(state, place.shown, *text);
      return;
    }
  }
  if (!outside.empty())
    ShowModuleWarning(state, outside,
                      "module file outside the book's directory, not indexed: " + outsideReal);
}

void IndexModules(IndexerState& state) {
  state.moduleNumber = 0;
  state.buffer->Clear();
  host::TextInput list(state.names.moduleList);
  std::string line;
  while (list.ReadLine(line)) {
    host::ThrowIfInterrupted();
    if (state.moduleNumber == kLastModuleNumber) throw host::RunError(kOverflowError, state.names.moduleList);
    ++state.moduleNumber;
    std::string name = ModuleFileOfLine(line);
    if (!name.empty()) IndexListedModule(state, name);
    // A file found nowhere is skipped; its number stays taken.
  }
  if (state.buffer->Count() > 0) Merge(state);
  list.Close();
}

// The lines of the module file list, each a module number of the index; 0
// when it cannot be read (the module loop says why).
long long ModuleListLines(const std::string& moduleList) {
  long long lines = 0;
  try {
    host::TextInput list(moduleList);
    std::string line;
    while (list.ReadLine(line)) ++lines;
  } catch (const host::RunError&) {
    return 0;
  }
  return lines;
}

void ShowCannotStart(Screen& screen, const std::string& reason) {
  if (screen.IsTerminal()) {
    screen.PrintLine("ZDKINDEX: Error - " + reason);
    screen.PrintLine("          Unable to proceed");
  }
  screen.Message("Error - " + host::RTrim(reason) + ": unable to proceed");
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
// once the file is there.  When the work file is not there, it is created for
// a moment to look; whatever stands under its name is removed first (a link
// as a link), so the work file is made anew and never written through a link.
bool WorkFileIsIndex(const IndexerNames& names) {
  if (host::IsSameFile(names.workFile, names.indexName)) return true;
  RemoveName(names.workFile);
  try {
    host::TextOutput(names.workFile, host::TextOutput::Mode::kWork).Close();
  } catch (const host::RunError&) {
    return false;  // cannot be created: the first merge reports it
  }
  bool same = common::FileReadable(names.indexName) && host::IsSameFile(names.workFile, names.indexName);
  RemoveName(names.workFile);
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
  if (memoryLow) screen.Message("Warning: memory low");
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
  state.bookTree = host::RealDirectory(state.bookDirectoryOnHost);
}

// The index's name as one more line of the book's PACKING.LST, when there is
// one.  A link standing as PACKING.LST is no packing list: a book from
// elsewhere could point it at any file of the user's.
void AddToPackingList(IndexerState& state) {
  std::string packingList = state.bookDirectory + bookformat::kPackingList;
  if (!common::FileReadable(packingList) || host::IsSymbolicLink(packingList)) return;
  host::TextOutput packing(packingList, host::TextOutput::Mode::kAppend);
  packing.WriteLine(common::StripPath(state.names.indexName));
  packing.Close();
}

int Run(IndexerState& state, const IndexerSettings& settings) {
  if (settings.catchInterrupts) host::CatchInterrupts();
  Screen& screen = state.screen;
  const long long memory = settings.availableMemory;
  long size = settings.forcedBufferSize > 0 ? settings.forcedBufferSize : BufferSize(memory);
  if (size > memory / static_cast<long long>(bookformat::kIndexRecordLength)) {
    screen.ClearScreen();
    ShowCannotStart(screen, "Insufficient memory ");
    return 1;
  }
  state.buffer.emplace(size);
  // The index is held (the run of the group being indexed in memory, the
  // runs before it in a spill file) while it is no larger than the buffer.
  state.index.emplace(size);

  screen.ClearScreen();
  const CommandSlots slots = ParseCommandTail(settings.commandTail, settings.literalTail);
  state.ownWorkName = slots.workName.empty();
  // A TEMP another user owns, or others can write to without the sticky bit,
  // could let them read or replace the work file while the index is merged:
  // /tmp serves instead.
  std::string temp = settings.temp, tempRefusal;
  if (state.ownWorkName && !host::Trim(temp).empty())
    tempRefusal = host::ScratchDirectoryRefusal(host::ToHostSeparators(host::Trim(temp)));
  const std::string fallback = host::ScratchFallback(host::Trim(temp));
  if (!tempRefusal.empty()) temp = fallback;
  state.names = DeriveNames(slots, temp);
  ShowBanner(state, memory, size);
  if (!tempRefusal.empty()) {
    screen.PrintLine("Warning: TEMP directory " + settings.temp + " not used (" + tempRefusal +
                     "); the work file goes to " + (fallback.empty() ? "the current directory" : fallback));
    screen.Beep();
  }

  if (auto conflict = ConflictingNames(state.names)) {
    screen.Beep();
    ShowCannotStart(screen, *conflict);
    return 1;
  }
  // A mistyped name is the user's mistake, not an unexpected error.
  if (!host::CanOpenForReading(state.names.moduleList)) {
    screen.Beep();
    const std::string& list = state.names.moduleList;
    ShowCannotStart(screen, "Module file list " + list +
                                (host::DirectoryExists(list)                ? " is a directory"
                                 : !host::NonRegularKind(list).empty() ? " is not a regular file"
                                                                        : " not found"));
    return 1;
  }
  if (!state.ownWorkName) {
    if (WorkFileIsIndex(state.names)) {
      screen.Beep();
      ShowCannotStart(screen, "The work file is the index file");
      return 1;
    }
    state.mergeNames.workFile = state.names.workFile;  // removed at the end
  }
  FindBookDirectory(state);
  // The index numbers modules in 16 bits: a book with more is refused before
  // the first module is read, not when its number runs out.
  if (const long long modules = ModuleListLines(state.names.moduleList); modules > bookformat::kMaxModules) {
    screen.Beep();
    ShowCannotStart(screen, bookformat::TooManyModulesText(modules));
    return 1;
  }

  IndexModules(state);
  state.index->WriteHeld(state.mergeNames);

  // An index without records is still the book's index, and PACKING.LST is
  // about to name it.
  host::ThrowIfInterrupted();
  CommitIndex(state);
  AddToPackingList(state);

  screen.EndRow();
  screen.PrintLine("ZDKINDEX: Complete, no errors detected");
  if (screen.WaitsForKey()) {
    screen.PrintLine("Press any key to continue");
    screen.WaitForKey();
  }
  return 0;
}

void ShowUnexpectedError(Screen& screen, int code) {
  screen.Beep();
  screen.PrintMessage("ZDKINDEX Unexpected error " + host::NumberText(9000 + code) + "-" + host::NumberText(0, false));
  if (code == kOutOfStringSpaceError || code == host::err::kOutOfMemory) screen.PrintMessage("   (Insufficient memory)");
  if (screen.WaitsForKey()) {
    screen.PrintLine("Press any key to exit");
    screen.WaitForKey();
  }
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
  } catch (const host::Interrupted& i) {
    // The previous index stays as it was; the staged one goes with the state.
    state.screen.PrintMessage("ZDKINDEX: interrupted; the previous index stays as it was");
    state.screen.Flush();
    return 128 + i.signal;
  } catch (const host::RunError& e) {
    code = e.Number();
  } catch (const std::bad_alloc&) {
    code = host::err::kOutOfMemory;
  }
  // The previous index stays as it was; the staged one goes with the state.
  ShowUnexpectedError(state.screen, code);
  state.screen.Flush();
  return 2;
}

}  // namespace indexer
