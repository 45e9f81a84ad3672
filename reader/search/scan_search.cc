// The full-text scan: each listed module is read line by line, without its
// link marks, until the first line (or pair of lines, for a phrase broken
// across them) that holds the query.  The user may cancel after any line.
#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/search/scan_text.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"
#include "reader/views/printing.h"

namespace zdt {

using host::InStr;
using host::Mid;
using host::RTrim;
using host::Trim;

namespace {

// The Cancel button of the cancel box.
constexpr int kCancelRow = 14, kCancelColumn = 35, kCancelWidth = 10;

bool IsTitleLine(std::string_view line) {
  return line.size() >= 2 && line[0] == bookformat::kControl && line[1] == bookformat::kTitleLetter;
}

}  // namespace

std::string ReadModuleTitle(const ReaderState& state, const std::string& name) {
  std::string file = state.files.bookDir + common::RelativeToDirectory(name, state.files.bookDir);
  if (!CanReadFile(state.files, file)) return "";
  host::TextInput in(file);
  std::string line;
  std::string title, heading;
  bool titled = false;
  while (in.ReadLine(line)) {
    if (IsTitleLine(line)) {
      title = Trim(Mid(line, 3));
      titled = true;
      break;
    }
    if (heading.empty() && !line.empty() && line[0] == bookformat::kHeadingMark)
      heading = Trim(StripMarkup(line.substr(1)));
  }
  in.Close();
  // Without a title line, the module is known by its first heading, else
  // by the book's title, as the reader's frame shows it.
  if (!titled) title = heading.empty() ? BookTitle(state) : heading;
  return title;
}

bool ScannedName(const ReaderState& state, const std::string& listed, std::string& name) {
  name = QualifyFileName(state.files, listed);
  return InStr(name, ".EXE") == 0 && InStr(name, ".COM") == 0;
}

bool ScannedFile(const ReaderState& state, const std::string& listed, std::string& name) {
  // A listed file outside the book is not the book's: it is not searched.
  return ScannedName(state, listed, name) && CanReadFile(state.files, name);
}

ScanTerm::ScanTerm(bool matchCase, std::string matched)
    : term(std::move(matched)), text(matchCase, term) {}

void ScanTerm::Restart(bool stay) {
  linesStay = stay;
  previous.clear();
  previousPrepared = true;
  previousHoldsRun = false;
  previousMayJoin = false;
  found = false;
}

namespace {

void DropTrailingBlanks(std::string& text) {
  size_t keep = text.size();
  while (keep > 0 && text[keep - 1] == ' ') --keep;
  text.resize(keep);
}

}  // namespace

void ScanTerm::PreparePrevious() {
  if (previousPrepared) return;
  text.Prepare(previousLine, previous);
  DropTrailingBlanks(previous);
  previousPrepared = true;
}

bool ScanTerm::TakeLine(std::string_view line) {
  const bool holdsRun = text.HoldsRun(line);
  const bool mayJoin = text.MayEndInHyphen(line);
  if (!holdsRun && !previousHoldsRun && !previousMayJoin) {
    // No match can lie in the two lines: this one waits as it was read.
    if (linesStay) {
      previousLine = line;
    } else {
      previousCopy.assign(line);
      previousLine = previousCopy;
    }
    previousPrepared = false;
    previousMayJoin = mayJoin;
    return false;
  }
  text.Prepare(line, current);
  PreparePrevious();
  if (MatchBlanked(previous, current, term, searched) > 0) return found = true;
  previousHoldsRun = holdsRun;
  previousMayJoin = mayJoin;
  previous.swap(current);
  previousPrepared = true;
  DropTrailingBlanks(previous);
  return false;
}

bool ScanTerm::TakeEnd() {
  // Alone, the last line's text must hold the whole term.
  if (!previousHoldsRun) return false;
  PreparePrevious();
  return found = MatchBlanked(previous, std::string_view(), term, searched) > 0;
}

bool ScanModule(ReaderState& state, BookFileReader& files, const std::string& name,
                std::vector<ScanTerm>& terms, std::string& title, bool& cancelled) {
  UiContext& ui = state.ui;
  size_t missing = terms.size();
  // The hint reaches the terminal with the next look for Cancel: a module is
  // often read in less time than one display update takes, and the updates
  // were half the scan.
  const auto opened = [&](bool linesStay) {
    for (ScanTerm& t : terms) t.Restart(linesStay);
    PutHint(ui, "Searching " + name);
  };
  const bool read = ReadModuleLines(files, name, opened, [&](std::string_view line) {
    if (IsTitleLine(line)) {
      title = RTrim(Mid(line, 3));
    } else if (line.empty() || line[0] != bookformat::kControl) {
      for (ScanTerm& t : terms)
        if (!t.found && t.TakeLine(line)) --missing;
      if (missing == 0) return false;
    }
    // Cancel is offered after every line; the keyboard and the mouse are
    // asked only when something may have arrived (the display tells from a
    // clock it reads now and then, about once a millisecond).
    if (ui.backend.InputMayBeWaiting() &&
        CancelRequested(state, kCancelRow, kCancelColumn, kCancelWidth) == 1)
      cancelled = true;
    return !cancelled;
  });
  // A module that cannot be read is skipped, as a missing one is.
  if (cancelled || !read) return false;
  // A phrase may end in the last line.
  for (ScanTerm& t : terms)
    if (!t.found && t.TakeEnd()) --missing;
  return missing == 0;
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
  if (!matchCase) query = SearchCapitals(query);
  if (wholeWord) query = " " + query + " ";

  int n = 0;
  // Without text there is nothing to find (framed, the empty text would be
  // two blanks, which every line break supplies).
  if (Trim(query).empty()) return n;
  if (!common::FileReadable(list)) return n;
  host::TextInput in(list);
  std::string listed, name;
  bool cancelled = false;
  std::vector<ScanTerm> terms;
  terms.emplace_back(matchCase, query);
  // Whether a module may be read is asked as it is read.
  BookFileReader files(state.files, kWholeFileBytes);
  while (!cancelled && in.ReadLine(listed)) {
    if (!ScannedName(state, listed, name)) continue;
    std::string title;
    if (ScanModule(state, files, name, terms, title, cancelled)) {
      if (title.empty()) title = ReadModuleTitle(state, name);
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
