#include "builder/builder.h"

#include <new>
#include <optional>

#include "bookformat/book_names.h"
#include "bookformat/object_record.h"
#include "bookformat/work_record.h"
#include "builder/builder_state.h"
#include "builder/contents.h"
#include "builder/cross_reference.h"
#include "builder/file_names.h"
#include "builder/include_files.h"
#include "builder/module_writer.h"
#include "builder/packaging.h"
#include "builder/progress.h"
#include "builder/record_blocks.h"
#include "builder/settings.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/environment.h"
#include "host/interrupts.h"
#include "host/run_error.h"

namespace builder {

namespace {

void CloseEverything(BuilderState& state) {
  // Destructors close without reporting: nothing more can be done about a
  // file when the run is ending on an error.
  state.module.reset();
  state.moduleList.reset();
  state.packingList.reset();
  state.objectList.reset();
}

int CriticalError(BuilderState& state, int number) {
  CloseEverything(state);
  host::Console& con = state.console;
  con.ClearScreen();
  ShowMessageLine(state, "ZDKMAKE: Critical Error Handler");
  ShowMessageLine(state, "Error: " + host::NumberText(9000 + number) + "-" + host::NumberText(0));
  if (!state.criticalNote.empty()) {
    if (con.IsTerminal()) con.WriteLine("zdk: " + state.criticalNote);
    con.WriteMessage(state.criticalNote);
  }
  con.Beep();
  con.Beep();
  con.ShowCursor(true);
  return kExitCritical;
}

// Step 10: the files the phases work on.  A failure here is the user's
// destination or work directory, reported as such rather than as a crash.
std::optional<int> OpenFiles(BuilderState& state) {
  DerivedNames& n = state.names;
  const std::string* current = &state.settings.objectFile;
  try {
    state.objectList =
        OpenBlockFile(state.settings.objectFile, bookformat::kObjectRecordLength, host::RecordFile::Mode::kRead);
    state.objectCount = bookformat::ObjectRecordCount(state.objectList->ByteLength());
    // Each target is a record of the object file; keywords are fewer than
    // lines, as a rule.
    state.targetList.Reserve(state.objectCount);
    state.keywordList.Reserve(state.objectCount);
    current = &n.targetListFile;
    n.targetListPath = state.output.Work(n.targetListFile);
    current = &n.moduleListFile;
    state.moduleList = std::make_unique<BookFile>(state.output, n.moduleListFile, BookFile::When::kNow);
    current = &n.packingListFile;
    state.packingList = std::make_unique<BookFile>(state.output, n.packingListFile, BookFile::When::kNow);
    state.packingList->WriteLine(">" + state.settings.destDir);
    current = &n.keywordListFile;
    n.keywordListPath = state.output.Work(n.keywordListFile);
  } catch (const host::RunError&) {
    FatalError(state, "Unable to write " + *current);
    CloseEverything(state);
    return kExitRefused;
  }
  return std::nullopt;
}

// The files of the book this run wrote: those the packing list names (an
// #INCLUDE file that was not found is named all the same), the module file
// list, the packing list, the batch file, the reader configuration and the
// reader's files.
long long FilesWritten(const BuilderState& state) {
  long long files = 3 + (state.configWritten ? 1 : 0) + state.readerFilesCopied;
  try {
    host::TextInput in(state.names.packingListFile);
    std::string line;
    for (bool first = true; in.ReadLine(line); first = false) {
      line = host::Trim(line);
      if (!first && !line.empty() && common::FileReadable(state.settings.destDir + line)) ++files;
    }
  } catch (const host::RunError&) {
  }
  return files;
}

// After the final clear of a terminal: the warnings the clear wiped, and
// what the run made.
void ShowSummary(BuilderState& state) {
  host::Console& con = state.console;
  if (!con.IsTerminal()) return;  // elsewhere every warning is a line of the output already
  for (const std::string& warning : state.warnings) con.WriteLine(warning);
  const size_t n = state.warnings.size();
  con.WriteLine("zdk: " + std::to_string(FilesWritten(state)) + " files written to " + state.settings.destDir +
                ", " + (n == 0 ? "no" : std::to_string(n)) + (n == 1 ? " warning" : " warnings"));
}

// False after a refusal: a book too large for its files, an #INCLUDE file
// (the message is shown).
bool RunPhases(BuilderState& state) {
  ScanObjectFile(state);
  int16_t breakLevel = state.settings.breakLevel;
  if (state.settings.hasBreakOption) breakLevel = state.settings.breakOption;
  if (breakLevel < 1 || breakLevel > 8) breakLevel = ChooseBreakLevel(state);
  state.settings.breakLevel = breakLevel;
  AssignTargets(state, breakLevel);
  // A book its files cannot number is refused before any of them is written.
  if (std::string problem = state.shape.Problem(); !problem.empty()) {
    FatalError(state, problem);
    return false;
  }
  if (!state.noHeadings) {
    std::string toc = common::StripPath(state.names.tocFile);
    state.moduleList->WriteLine(host::PadRight(toc, bookformat::kModuleListWidth));
    state.packingList->WriteLine(toc);
    WriteTableOfContents(state);
  }
  GenerateModules(state, breakLevel);
  if (!ProcessIncludeFiles(state)) return false;
  if (!state.noHeadings) {
    SortKeywords(state);
    WriteKeywordIndex(state);
  }
  return true;
}

// A build stopped by Ctrl+C: what it wrote goes with the state, as after any
// failure, so the destination holds what it held before.
int StopInterrupted(BuilderState& state, int signal) {
  CloseEverything(state);
  host::Console& con = state.console;
  con.ClearScreen();
  const std::string line = "interrupted; " + state.settings.destDir + " holds what it held before this build";
  if (con.IsTerminal()) con.WriteLine("zdk: " + line);
  con.WriteMessage(line);
  con.ShowCursor(true);
  return 128 + signal;
}

int Run(BuilderState& state, const CommandLine& commandLine, bool catchInterrupts) {
  host::Console& con = state.console;
  con.ClearScreen();
  con.WriteLine("ZDK - Hypertext Book Builder");
  con.WriteLine("Available memory: " + host::NumberText(host::AvailableMemory()));
  con.WriteLine();

  if (auto stop = ReadSettings(state, commandLine)) return *stop;
  if (catchInterrupts) host::CatchInterrupts();
  DeriveNames(state);
  WriteReaderConfig(state);
  if (auto stop = OpenFiles(state)) return *stop;

  if (!RunPhases(state)) {
    CloseEverything(state);
    con.ShowCursor(true);
    return kExitRefused;
  }

  state.moduleList->Close();
  state.moduleList.reset();
  CopyProgramFiles(state);
  DeleteExactFile(state.names.keywordListPath);
  if (!WriteBatchFile(state)) {
    FatalError(state, "Unable to write " + state.names.batchFile);
    CloseEverything(state);
    con.ShowCursor(true);
    return kExitRefused;
  }

  state.packingList->Close();
  state.objectList->Close();
  CloseEverything(state);
  host::ThrowIfInterrupted();
  // Every file is complete: the book takes the place of the previous one.
  state.output.Commit();
  con.ClearScreen();
  ShowSummary(state);
  con.ShowCursor(true);
  return kExitDone;
}

}  // namespace

int RunBuilder(const std::vector<std::string>& arguments, host::Console& console, bool catchInterrupts) {
  BuilderState state(console);
  try {
    return Run(state, ParseCommandLine(arguments), catchInterrupts);
  } catch (const host::Interrupted& i) {
    return StopInterrupted(state, i.signal);
  } catch (const host::RunError& e) {
    return CriticalError(state, e.Number());
  } catch (const std::bad_alloc&) {
    return CriticalError(state, host::err::kOutOfMemory);
  } catch (...) {
    return CriticalError(state, host::err::kIllegalFunctionCall);
  }
}

}  // namespace builder
