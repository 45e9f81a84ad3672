// The SEARCH dialog and the run of one book search around the index search
// or the scan.
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/navigation.h"
#include "reader/views/printing.h"
#include "reader/views/text_viewer.h"

namespace zdt {

using host::Mid;
using host::Trim;

namespace {

constexpr int kSearchHelpTopic = 105;
constexpr int kNoMatchTopic = 15;
constexpr int kCancelledTopic = 16;

void DrawSearchDialog(UiContext& ui) {
  HidePointer(ui);
  DrawBox(ui, 5, 11, 56, 13, "SEARCH", 1);
  DrawBox(ui, 6, 13, 52, 3, "Search for", 0);
  WriteAt(ui, 10, 13, "[ ] Match upper/lowercase", kBarFore, kBoxBack);
  WriteAt(ui, 11, 13, "[ ] Whole word", kBarFore, kBoxBack);
  WriteAt(ui, 12, 13, "[ ] Forget past results", kBarFore, kBoxBack);
  WriteAt(ui, 13, 13, "[ ] Quick Search", kBarFore, kBoxBack);
  DrawBox(ui, 9, 41, 24, 6, "Search", 0);
  WriteAt(ui, 10, 42, "( ) History", kBarFore, kBoxBack);
  WriteAt(ui, 11, 42, "( ) Search Results", kBarFore, kBoxBack);
  WriteAt(ui, 12, 42, "( ) Referenced Modules", kBarFore, kBoxBack);
  WriteAt(ui, 13, 42, std::string("(") + kRadioMark + ") All Modules", kBarFore, kBoxBack);
  WriteAt(ui, 15, 11, BoxSeparator(54), kBarFore, kBoxBack);
  WriteAt(ui, 16, 14, kThreeButtonRow, kBarFore, kBoxBack);
  ShowPointer(ui);
}

// The distinct link targets of a list document (the history, the results)
// into the work file; the document shown comes back afterwards.
void ListTargetsOf(ReaderState& state, const std::string& source) {
  if (!common::FileReadable(source)) {
    // Nothing to list: an empty list rather than the shown document's links.
    FlagErrorTrap(state.ui, [&] {
      host::TextOutput out(state.files.workFile, host::TextOutput::Mode::kCreate, 0600,
                           host::Access::kOwnFile);
      out.Close();
    });
    return;
  }
  PushBack(state);
  std::string name = source;
  LoadModule(state, name);
  WriteReferencedList(state, state.files.workFile, 0);
  GoBack(state);
}

}  // namespace

std::string ScopeName(int scope) {
  switch (scope) {
    case kScopeHistory:
      return "research history";
    case kScopeResults:
      return "previous search results";
    case kScopeReferenced:
      return "referenced modules";
    default:
      return "all modules";
  }
}

void AddResultLine(std::string& results, const std::string& line) {
  results += line;
  results += "\r\n";
}

std::string OutcomeText(int n) {
  if (n < 0) return "Search cancelled";
  if (n == 0) return "No match found";
  if (n == 1) return "1 file found";
  return host::Str(n) + " files found.";
}

namespace {

// The SEARCH dialog until OK or CANCEL; HELP shows its topic and asks again.
// Returns the new settings (the edited text; with OK the four options as
// ticked, else every option off) and sets scope to the one chosen with OK,
// to 0 after CANCEL.
std::string ReadSearchOptions(ReaderState& state, const std::string& settings, bool indexed,
                              int& scope) {
  UiContext& ui = state.ui;
  int button;
  do {
    CentredBoxes centred(ui);
    DrawSearchDialog(ui);
    ui.dialog[1] = {'B', 7, 14, 50, 1, Mid(settings, 5)};
    ui.dialog[2] = {'X', 10, 14, 25, 0, std::string(1, Option(settings, 1))};
    ui.dialog[3] = {'X', 11, 14, 14, 0, std::string(1, Option(settings, 2))};
    ui.dialog[4] = {'X', 12, 14, 22, 0, std::string(1, Option(settings, 3))};
    ui.dialog[5] = {
        'X', 13, 14, indexed ? 22 : 0, 0, std::string(1, indexed ? Option(settings, 4) : ' ')};
    ui.dialog[6] = {'R', 10, 42, 22, 4, "4"};
    ui.dialog[7] = {'O', 16, 14, 10, 3, "1"};
    button = RunDialog(ui, 7);
    if (button == 3) {
      ShowPopupHelp(ui, kSearchHelpTopic);
      RepaintAfterBox(state);
    }
  } while (button > 2);

  std::string result = "    " + Trim(ui.dialog[1].value);
  scope = 0;
  if (button != 1) return result;
  for (int i = 0; i < 4; ++i) result[i] = FirstOf(ui.dialog[i + 2].value);
  scope = static_cast<int>(host::Val(ui.dialog[6].value));
  if (scope < kScopeHistory || scope > kScopeAll) scope = kScopeAll;
  return result;
}

// The file that lists the modules of the scope: the module file list for
// all modules, else the work file, written here.  False when there is
// nothing to search: previous results were asked for and there are none.
bool PrepareScope(ReaderState& state, int scope, std::string& list) {
  list = state.files.workFile;
  switch (scope) {
    case kScopeHistory:
      ListTargetsOf(state, state.files.historyFile);
      break;
    case kScopeResults:
      if (!common::FileReadable(state.files.resultsFile)) return false;
      if (state.currentFile != state.files.resultsFile)
        ListTargetsOf(state, state.files.resultsFile);
      else
        WriteReferencedList(state, state.files.workFile, 0);
      break;
    case kScopeReferenced:
      WriteReferencedList(state, state.files.workFile, 0);
      break;
    default:
      list = state.files.moduleList;
      break;
  }
  return true;
}

// Searches the listed modules (through the index when the book has one),
// appends the block to the results (after forgetting the past ones when
// the settings say so), and shows the results, or goes back to the
// document.  found is the number of modules found, -1 when cancelled; false
// when the results could not be written (the message is shown then).
bool RunSearch(ReaderState& state, const std::string& settings, int scope, const std::string& list,
               bool indexed, int& found) {
  UiContext& ui = state.ui;
  // The notepad or the bookmark list is written back before the reader lets
  // go of it: what was typed or deleted there would be lost otherwise.
  if (!SaveListBeingLeft(state)) {
    found = -1;
    return false;
  }
  if (Option(settings, 3) == 'X') common::DeleteFile(state.files.resultsFile);
  PushBack(state);
  // The reader holds no document while it searches; going back or loading
  // the results reads a file afresh.
  state.document.Clear();
  state.documentParts.clear();
  state.currentFile.clear();
  state.moduleTitle.clear();

  std::string block;
  const std::string scopeName = ScopeName(scope);
  const int n = indexed ? IndexSearch(state, settings, list, scopeName, block)
                        : ScanSearch(state, settings, list, scopeName, block);
  AddResultLine(block, OutcomeText(n));
  AddResultLine(block, "");
  // An append that fails is taken back whole: the results file keeps the
  // blocks it had.
  FlagErrorTrap(ui, [&] {
    host::TextOutput results(state.files.resultsFile, host::TextOutput::Mode::kAppend, 0600,
                             AccessFor(state.files, state.files.resultsFile));
    results.Write(block);
    results.Close();
  });
  if (ui.errorFlag != 0) {
    GoBack(state);
    MessageBoxHelp(ui, "Error writing search results (" + state.files.resultsFile + ")", 9);
    found = 0;
    return false;
  }

  if (n <= 0) {
    GoBack(state);
  } else {
    std::string name = state.files.resultsFile;
    LoadModule(state, name);
    state.view.cursorLine = 1;
    DrawTextFrame(state);
  }
  found = n;
  return true;
}

}  // namespace

bool SearchBook(ReaderState& state, const std::string& settings, int scope, int& found) {
  std::string list;
  if (!PrepareScope(state, scope, list)) return false;
  return RunSearch(state, settings, scope, list, CanReadFile(state.files, state.files.indexFile),
                   found);
}

std::string SearchDialog(ReaderState& state, const std::string& settings) {
  const bool indexed = CanReadFile(state.files, state.files.indexFile);
  int scope = 0;
  std::string result = ReadSearchOptions(state, settings, indexed, scope);
  int found = 0;
  if (scope != 0 && SearchBook(state, result, scope, found) && found <= 0)
    MessageBoxHelp(state.ui, OutcomeText(found), found < 0 ? kCancelledTopic : kNoMatchTopic);
  return result;
}

}  // namespace zdt
