#include "reader/core/bookmarks.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/files.h"
#include "host/run_directory.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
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
// fullNames: each target as the full name it opens (the bookmark file is
// shared by every book, and a name relative to this book's directory would
// lead into whichever book the list is read from next).
std::string LineWithLinks(const ReaderState& state, int h, bool fullNames) {
  const std::string startMark(1, kLinkStart), endMark(1, kLinkEnd);
  const Document& document = state.document;
  std::string rest = document.Line(h);
  std::string out;
  int consumed = 0;  // columns of the line before rest
  while (host::InStr(rest, startMark) > 0) {
    const long s = host::InStr(rest, startMark);
    const long e = host::InStr(rest, endMark);
    // Without an end mark nothing further can be a link; the rest goes out
    // as text.
    if (e == 0) break;
    const int k = s < e ? document.LinkStartingAt(h, consumed + static_cast<int>(s)) : 0;
    if (k > 0) {
      const Link& link = document.LinkAt(k);
      out += host::Left(rest, s);
      out += host::UCase(
          host::RTrim(fullNames ? QualifyFileName(state.files, link.target) : link.target));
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

bool IsControlLine(const std::string& line) {
  return line.size() > 1 && line[0] == bookformat::kControl;
}

// Every line of the file; none when it is missing or cannot be read.
std::vector<std::string> LinesOf(const ReaderState& state, const std::string& file) {
  std::vector<std::string> lines;
  std::string probe = file;
  if (common::FileExists(probe) != 1) return lines;
  IgnoreErrorTrap([&] {
    host::TextInput in(file, AccessFor(state.files, file));
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    in.Close();
  });
  return lines;
}

// What identifies a bookmark whoever wrote it: its text without marks and,
// for each link, the target as the loader resolves it with its target line.
// Create BookMark writes NAME "," LINE, a list written back NAME "," LINE
// "," COLUMN, and the name may be whole or relative to the book.
std::string EntryKey(const ReaderState& state, const std::string& line) {
  std::string key = host::RTrim(StripMarkup(line));
  size_t from = 0;
  for (;;) {
    const size_t s = line.find(kLinkStart, from);
    if (s == std::string::npos) break;
    const size_t m = line.find(kLinkTextStart, s + 1);
    if (m == std::string::npos) break;
    const std::string t = line.substr(s + 1, m - s - 1);
    const long comma = host::InStr(t, ",");
    const std::string name = comma >= 2 ? host::Left(t, comma - 1) : t;
    const long long targetLine = comma >= 2 ? NumberOf(host::Mid(t, comma + 1)) : 0;
    key += '\n' + host::UCase(host::RTrim(ResolveLinkTarget(state.files, name, ""))) + "," +
           std::to_string(targetLine);
    from = m + 1;
  }
  return key;
}

bool IsEntry(const std::string& line) {
  return !IsControlLine(line) && line.find(kLinkStart) != std::string::npos;
}

// How the bookmark file changed since the list was loaded, by Create
// BookMark or by another reader writing its list back: the entries in it
// now that were not there then (added), and the keys of those there then
// that are gone now (removed: deleted by someone else).
struct ChangesSinceLoaded {
  std::vector<std::string> added;
  std::multiset<std::string> removed;
};

ChangesSinceLoaded ChangesOf(const ReaderState& state, const std::vector<std::string>& now) {
  ChangesSinceLoaded changes;
  for (const std::string& line : state.bookmarksAsLoaded)
    if (IsEntry(line)) changes.removed.insert(EntryKey(state, line));
  for (const std::string& line : now) {
    if (!IsEntry(line)) continue;
    auto it = changes.removed.find(EntryKey(state, line));
    if (it != changes.removed.end())
      changes.removed.erase(it);
    else
      changes.added.push_back(line);
  }
  return changes;
}

}  // namespace

std::string BookmarkDirectory(const ReaderState& state) {
  const std::string file = host::ToHostSeparators(state.files.bookmarkFile);
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

void RememberBookmarksAsLoaded(ReaderState& state) {
  state.bookmarksAsLoaded = LinesOf(state, state.files.bookmarkFile);
  state.bookmarksLoadedFrom = state.files.bookmarkFile;
}

void AddBookmark(ReaderState& state) {
  const std::string entry = std::string(1, kLinkStart) + host::UCase(state.currentFile) + "," +
                            std::to_string(state.view.cursorLine) + kLinkTextStart + "  " +
                            host::Left(state.moduleTitle, kBookmarkTitleWidth) + " " + kLinkEnd;
  {
    host::DirectoryLock lock(BookmarkDirectory(state));
    FlagErrorTrap(state.ui, [&] {
      host::TextOutput out(state.files.bookmarkFile, host::TextOutput::Mode::kAppend, 0600,
                           host::Access::kOwnFile);
      out.WriteLine(entry);
      out.Close();
    });
  }
  if (state.ui.errorFlag == kErrorFlagFailed) {
    MessageBoxHelp(state.ui, "Error writing to " + state.files.bookmarkFile, 9);
    return;
  }
  PutHint(state.ui, "A bookmark has been created for this module");
}

int SaveWithLinks(ReaderState& state, const std::string& file) {
  RepaintText(state);
  AnnounceHint(state.ui, "Saving. Please wait.");
  const bool titleLine = file == state.files.bookmarkFile || file == state.files.notepadFile ||
                         file == state.files.historyFile;
  const bool shown = file == state.currentFile;
  const bool merge = shown && file == state.files.bookmarkFile && state.bookmarksLoadedFrom == file;
  std::optional<host::DirectoryLock> lock;
  if (file == state.files.bookmarkFile) lock.emplace(BookmarkDirectory(state));
  // The bookmark list is merged with what happened to its file since it
  // was loaded: what anyone added stays, what anyone deleted stays deleted.
  ChangesSinceLoaded changes;
  if (merge) changes = ChangesOf(state, LinesOf(state, file));
  std::vector<std::string> lines;
  lines.push_back((titleLine ? std::string(1, bookformat::kControl) + bookformat::kTitleLetter : "") +
                  StripMarkup(state.moduleTitle));
  for (int h = 1; h <= state.document.LineCount(); ++h) {
    if (state.document.Line(h).find(kLinkStart) == std::string::npos) continue;
    std::string line = LineWithLinks(state, h, file == state.files.bookmarkFile);
    if (merge && !changes.removed.empty()) {
      if (auto it = changes.removed.find(EntryKey(state, line)); it != changes.removed.end()) {
        changes.removed.erase(it);
        continue;
      }
    }
    lines.push_back(std::move(line));
  }
  for (std::string& line : changes.added) lines.push_back(std::move(line));
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(file, host::TextOutput::Mode::kReplace, 0600,
                         AccessFor(state.files, file));
    for (const std::string& line : lines) out.WriteLine(line);
    out.Close();
  });
  return state.ui.errorFlag;
}

}  // namespace zdt
