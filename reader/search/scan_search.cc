// The full-text scan: each listed module is read line by line, without its
// link marks, until the first line (or pair of lines, for a phrase broken
// across them) that holds the query.  The user may cancel after any line.
#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "reader/core/module_loader.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/toolkit/screen.h"
#include "reader/views/printing.h"

namespace zdt {

using host::InStr;
using host::Mid;
using host::RTrim;
using host::Trim;
using host::UCase;

namespace {

// The Cancel button of the cancel box.
constexpr int kCancelRow = 14, kCancelColumn = 35, kCancelWidth = 10;

bool IsTitleLine(const std::string& line) {
  return line.size() >= 2 && line[0] == bookformat::kControl && line[1] == bookformat::kTitleLetter;
}

}  // namespace

std::string ReadModuleTitle(const ReaderState& state, const std::string& name) {
  std::string file = state.bookDir + common::RelativeToDirectory(name, state.bookDir);
  if (!common::FileReadable(file)) return "";
  host::TextInput in(file);
  std::string line;
  std::string title;
  while (in.ReadLine(line)) {
    if (IsTitleLine(line)) {
      title = Trim(Mid(line, 3));
      break;
    }
  }
  in.Close();
  return title;
}

int ScanSearch(ReaderState& state, const std::string& settings, const std::string& list,
               const std::string& scopeName, std::string& results) {
  UiContext& ui = state.ui;
  const bool matchCase = Option(settings, 1) == 'X';
  const bool wholeWord = Option(settings, 2) == 'X';
  ShowCancelBox(ui, "     Searching     ");
  AddResultLine(results, std::string(1, bookformat::kControl) + "TSearch Results");
  AddResultLine(results, "Search " + scopeName + " for \"" + Mid(settings, 5) + "\"" +
                             (matchCase ? " (Case sensitive)" : ""));

  std::string query = Trim(Mid(settings, 5));
  if (!matchCase) query = UCase(query);
  if (wholeWord) query = " " + query + " ";

  int n = 0;
  // Without text there is nothing to find (framed, the empty text would be
  // two blanks, which every line break supplies).
  if (Trim(query).empty()) return n;
  if (!common::FileReadable(list)) return n;
  host::TextInput in(list);
  std::string listed;
  bool cancelled = false;
  while (!cancelled && in.ReadLine(listed)) {
    const std::string name = QualifyFileName(state, listed);
    if (InStr(name, ".EXE") > 0 || InStr(name, ".COM") > 0 || !common::FileReadable(name)) continue;
    ShowHint(ui, "Searching " + name);
    host::TextInput module(name);
    std::string previous, title, line;
    bool found = false;
    while (!found && !cancelled && module.ReadLine(line)) {
      if (IsTitleLine(line)) {
        title = RTrim(Mid(line, 3));
      } else if (line.empty() || line[0] != bookformat::kControl) {
        std::string current = Trim(StripMarkup(line));
        if (!matchCase) current = UCase(current);
        if (MatchInLine(previous, current, query) > 0)
          found = true;
        else
          previous = RTrim(current);
      }
      if (!found && CancelRequested(state, kCancelRow, kCancelColumn, kCancelWidth) == 1)
        cancelled = true;
    }
    if (!found && !cancelled) {
      std::string none;
      found = MatchInLine(previous, none, query) > 0;
    }
    module.Close();
    if (found) {
      AddResultLine(results, std::string(1, bookformat::kLinkStart) + name + ",1" +
                                 bookformat::kLinkTextStart + "  " + host::Left(title, 60) + " " +
                                 bookformat::kLinkEnd);
      ++n;
    }
  }
  in.Close();
  return cancelled ? -1 : n;
}

}  // namespace zdt
