#include "reader/core/bookmarks.h"

#include <string>
#include <vector>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "reader/core/list_editing.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/hint_line.h"

namespace zdt {

using bookformat::kLinkEnd;
using bookformat::kLinkStart;
using bookformat::kLinkTextStart;

namespace {

constexpr int kBookmarkTitleWidth = 60;

// The lines written for the document line h: each recorded link with its
// target, the rest with its marks removed.  A mark without a link record
// (links beyond the table's room when the list was loaded) is written as
// plain text, so its words are kept though it leads nowhere.
std::string LineWithLinks(const ReaderState& state, int h) {
  const std::string startMark(1, kLinkStart), endMark(1, kLinkEnd);
  std::string rest = state.docLines[h];
  std::string out;
  int consumed = 0;  // columns of the line before rest
  while (host::InStr(rest, startMark) > 0) {
    const long s = host::InStr(rest, startMark);
    const long e = host::InStr(rest, endMark);
    // Without an end mark nothing further can be a link; the rest goes out
    // as text.
    if (e == 0) break;
    const int k = s < e ? LinkStartingAt(state, h, consumed + static_cast<int>(s)) : 0;
    if (k > 0) {
      const Link& link = state.linkTable[k];
      out += host::Left(rest, s);
      out += host::UCase(host::RTrim(link.target));
      out += "," + std::to_string(link.targetLine) + "," + std::to_string(link.column);
      out += kLinkTextStart;
      out += host::Mid(rest, s + 1, e - s);
    } else {
      out += StripMarkup(host::Left(rest, e));
    }
    rest = host::Mid(rest, e + 1);
    consumed += static_cast<int>(e);
  }
  // The trailing blanks of the 90-character line are of no use to anyone
  // reading the list.
  out += host::RTrim(StripMarkup(rest));
  return out;
}

// The lines of the list file that the loader did not read: the text lines
// after the first kMaxLines, which the document never held.
std::vector<std::string> UnreadTail(const ReaderState& state, const std::string& file) {
  std::vector<std::string> tail;
  if (file != state.currentFile) return tail;
  IgnoreErrorTrap([&] {
    host::TextInput in(file);
    std::string line;
    int textLines = 0;
    while (in.ReadLine(line)) {
      if (line.size() > 1 && line[0] == bookformat::kControl) continue;
      if (++textLines > kMaxLines) tail.push_back(line);
    }
    in.Close();
  });
  return tail;
}

}  // namespace

void AddBookmark(ReaderState& state) {
  const std::string entry = std::string(1, kLinkStart) + host::UCase(state.currentFile) + "," +
                            std::to_string(state.cursorLine) + kLinkTextStart + "  " +
                            host::Left(state.moduleTitle, kBookmarkTitleWidth) + " " + kLinkEnd;
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(state.bookmarkFile, host::TextOutput::Mode::kAppend);
    out.WriteLine(entry);
    out.Close();
  });
  if (state.ui.errorFlag == kErrorFlagFailed) {
    MessageBoxHelp(state.ui, "Error writing to" + state.bookmarkFile, 9);
    return;
  }
  PutHint(state.ui, "A bookmark has been created for this module");
}

int SaveWithLinks(ReaderState& state, const std::string& file) {
  RepaintText(state);
  AnnounceHint(state.ui, "Saving. Please wait.");
  const bool titleLine =
      file == state.bookmarkFile || file == state.notepadFile || file == state.historyFile;
  // A list longer than the document keeps the entries that were never
  // shown, rather than losing them when it is written back.
  const std::vector<std::string> tail = UnreadTail(state, file);
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(file, host::TextOutput::Mode::kCreate);
    if (titleLine) out.Write(std::string(1, bookformat::kControl) + bookformat::kTitleLetter);
    out.WriteLine(StripMarkup(state.moduleTitle));
    for (int h = 1; h <= state.lineCount && h <= kMaxLines; ++h) {
      if (state.docLines[h].find(kLinkStart) == std::string::npos) continue;
      out.WriteLine(LineWithLinks(state, h));
    }
    for (const std::string& line : tail) out.WriteLine(line);
    out.Close();
  });
  return state.ui.errorFlag;
}

}  // namespace zdt
