#include "reader/core/module_loader.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "bookformat/book_names.h"
#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/files.h"
#include "host/run_directory.h"
#include "host/run_error.h"
#include "reader/core/bookmarks.h"
#include "reader/core/history.h"
#include "reader/core/saving.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"

namespace zdt {

using bookformat::kControl;
using bookformat::kHeadingMark;
using bookformat::kLinkEnd;
using bookformat::kLinkStart;
using bookformat::kLinkTextStart;
using host::InStr;
using host::Left;
using host::Mid;
using host::Trim;

namespace {

const std::string kStart(1, kLinkStart);
const std::string kEnd(1, kLinkEnd);
const std::string kTextStart(1, kLinkTextStart);
constexpr size_t kScanLimit = 8192;
// The most of a line the loader can use: the bytes its link scan looks at,
// and the width of a document line.  The rest of a longer line is passed
// over as it is read, so a file of one endless line costs no memory.
constexpr size_t kLineBound = kScanLimit + static_cast<size_t>(kLineWidth);

// The full name of a work file or of the help book whose bare name equals
// name's, or "".
std::string ReaderFileNamed(const BookFiles& files, const std::string& name) {
  const std::string bare = common::StripPath(name);
  for (const std::string* file : {&files.bookmarkFile, &files.notepadFile, &files.workFile,
                                  &files.historyFile, &files.resultsFile, &files.helpBook}) {
    // (Asked of every link of a page: the cheap test first.)
    if (std::string_view(*file).ends_with(bare) && bare == common::StripPath(*file)) return *file;
  }
  return "";
}

std::string ReplaceAll(const std::string& s, char from, const std::string& to) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == from)
      out += to;
    else
      out += c;
  }
  return out;
}

}  // namespace

int NumberOf(const std::string& text) {
  // RoundHalfEven saturates (NaN gives 0); the int range holds it from there.
  return static_cast<int>(std::clamp<long long>(host::RoundHalfEven(host::Val(text)), INT_MIN, INT_MAX));
}

bool IsPictureOrProgram(const std::string& name) {
  const std::string file = host::UCase(common::StripPath(name));
  return host::InStr(file, ".PCX") > 0 || host::InStr(file, ".EXE") > 0 || host::InStr(file, ".COM") > 0;
}

std::string QualifyFileName(const BookFiles& files, const std::string& name) {
  std::string n = Trim(name);
  if (InStr(n, ":") > 0) return n;
  std::string own = ReaderFileNamed(files, n);
  if (!own.empty()) return own;
  const std::string relative = common::RelativeToDirectory(n, files.bookDir);
  // On this host a name from the root is complete, as one with a drive is
  // on DOS, unless it lies in the book's directory: the bookmark file keeps
  // full names, and a bookmark made in another book leads there.
  const bool rooted = !n.empty() && (n[0] == '/' || n[0] == '\\');
  if (rooted && relative == host::UCase(n)) return n;
  return files.bookDir + relative;
}

std::string ResolveLinkTarget(const BookFiles& files, const std::string& name,
                              const std::string& linkDirectory) {
  std::string n = Trim(name);
  std::string own = ReaderFileNamed(files, n);
  if (!own.empty()) return own;
  return common::RelativeToDirectory(linkDirectory + n, files.bookDir);
}

std::string StripMarkup(std::string line) {
  // Each removal takes the first start mark and, when the first 0x16 of the
  // line follows it, everything up to that 0x16.  The text before the mark
  // then holds neither byte, so it is final, and the scan goes on after the
  // 0x16.  Once no 0x16 follows a start mark, none follows a later one:
  // from there every start mark goes alone.  One pass, so a long line with
  // many marks costs no more than a short one per byte.
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  for (;;) {
    const size_t s = line.find(kLinkStart, i);
    if (s == std::string::npos) {
      out.append(line, i, std::string::npos);
      break;
    }
    const size_t m = line.find(kLinkTextStart, i);
    if (m != std::string::npos && m > s) {
      out.append(line, i, s - i);
      i = m + 1;
      continue;
    }
    for (size_t k = i; k < line.size(); ++k)
      if (line[k] != kLinkStart) out += line[k];
    break;
  }
  std::string result;
  result.reserve(out.size());
  for (char c : out)
    if (c != kLinkEnd) result += c;
  return result;
}

std::string ScanLinks(const BookFiles& files, std::string line, int lineNumber,
                      const std::string& linkDirectory, std::vector<Link>& links) {
  // Every pass removes a 0x16 and scans the line, so a line's cost grows
  // with its length times its 0x16 bytes.  Book lines are a few hundred
  // bytes and the reader's own lists hold a path and a title; a longer line
  // keeps only its first kScanLimit bytes, so no file can stall the loader.
  if (line.size() > kScanLimit) line.resize(kScanLimit);
  long p = 0;
  while (InStr(line, kTextStart) > 0) {
    long s = InStr(p + 1, line, kStart);
    if (s == 0 && InStr(line, kStart) == 0) {
      // No start mark left anywhere: each further pass would cut the line
      // up to its first 0x16, so what stays is what follows the last one.
      line.erase(0, line.rfind(kLinkTextStart) + 1);
      break;
    }
    long m = s == 0 ? InStr(line, kTextStart) : InStr(s + 1, line, kTextStart);
    // A start mark with no target end after it, while an earlier 0x16
    // stands in the line: nothing more can be cut from this line.
    if (s > 0 && m == 0) break;
    if (s > 0 && s < m) {
      std::string t = Mid(line, s + 1, m - s - 1);
      Link& link = links.emplace_back();
      link.line = lineNumber;
      link.column = static_cast<int>(s);
      long comma = InStr(t, ",");
      std::string target;
      if (comma >= 2) {
        target = Left(t, comma - 1);
        link.targetLine = NumberOf(Mid(t, comma + 1));
      } else {
        target = t;
        link.targetLine = 0;
      }
      link.target = ResolveLinkTarget(files, target, linkDirectory);
    }
    line.erase(static_cast<size_t>(s), static_cast<size_t>(m - s));
    p = s;
  }
  return line;
}

namespace {

// What one load keeps while it reads its file (and its continuations).
struct LoadProgress {
  bool aboutRestarted = false;
  std::string linkDirectory;
  bool titled = false;        // a title line was read
  std::string firstHeading;   // the text of the first heading line, marks removed
  bool continuation = false;  // reading a continuation file: its title line repeats the first's
};

// The title as the frame can show it: at most TextWidth - 2 characters.
std::string FrameTitle(const ReaderState& state, std::string title) {
  const long room = std::max(0, state.view.textWidth - 2);
  if (static_cast<long>(title.size()) > room) title = Left(title, room);
  return title;
}

void ObeyControlLine(ReaderState& state, const std::string& line, LoadProgress& progress) {
  const char letter = line[1];
  const std::string argument = Mid(line, 3);
  const int number = NumberOf(argument);
  bool& aboutRestarted = progress.aboutRestarted;
  std::string& linkDirectory = progress.linkDirectory;
  switch (letter) {
    case bookformat::kTitleLetter:
      if (progress.continuation) break;
      state.moduleTitle = FrameTitle(state, host::RTrim(argument));
      progress.titled = true;
      break;
    case bookformat::kTempDirLetter: {
      // The book may move the bookmark file only to a directory that is
      // the user's own and that no one else can write to; anything else
      // (another user's directory, /tmp, one not there yet, which anyone
      // might make) is ignored.
      const std::string directory = WithTrailingSeparator(Trim(argument));
      const std::string hostName = host::ToHostSeparators(directory);
      if (directory.empty() || !host::DirectoryExists(hostName) ||
          !host::WorkDirectoryRefusal(hostName).empty())
        break;
      state.files.tempDir = directory;
      RebuildWorkFileNames(state.files);
      break;
    }
    case bookformat::kPrinterLetter:
      state.printerType = number;
      break;
    case bookformat::kLinkDirLetter:
      linkDirectory =
          WithTrailingSeparator(common::RelativeToDirectory(Trim(argument), state.files.bookDir));
      break;
    case bookformat::kAboutLetter:
      if (!aboutRestarted) {
        state.aboutCount = 0;
        aboutRestarted = true;
      }
      if (state.aboutCount < kMaxAboutLines)
        state.aboutLines[++state.aboutCount] = host::PadRight(argument, kAboutLineWidth);
      break;
    case bookformat::kRowsLetter:
      // The same margin above and below the window as on the PC's 25 rows,
      // on a screen of any height.
      if (number > 3 && number < 10) {
        state.view.textTop = number;
        state.view.textRows = state.view.screenRows + 1 - 2 * number;
      }
      break;
    case bookformat::kColumnsLetter: {
      // A value below one half would round to column 0, which the screen
      // does not have: such a line is ignored.
      double value = host::Val(argument);
      // The same margin left and right as on the PC's 80 columns (the
      // window no wider than a line), in the middle of a wider screen.
      if (value > 0 && value < 30 && number >= 1) {
        state.view.textWidth = std::min(state.view.screenColumns + 1 - 2 * number, kLineWidth);
        state.view.textLeft = (state.view.screenColumns - state.view.textWidth) / 2 + 1;
      }
      break;
    }
    case bookformat::kHelpBookLetter:
      state.files.helpBook = argument;
      break;
    case bookformat::kModuleListLetter:
      state.files.moduleList = argument;
      break;
    default:
      break;
  }
}

// Reads the lines of one file into document; false when the document would
// grow past the memory guard.  entries: the lines that hold a link.
bool ReadDocument(ReaderState& state, Document& document, host::TextInput& in,
                  LoadProgress& progress, int& entries) {
  std::string line;
  std::vector<Link> links;
  entries = 0;
  while (in.ReadLine(line, kLineBound)) {
    if (line.find('\t') != std::string::npos) line = ReplaceAll(line, '\t', "      ");
    if (line.size() > 1 && line[0] == kControl) {
      ObeyControlLine(state, line, progress);
      continue;
    }
    if (!document.CanGrow()) return false;
    const int n = document.LineCount() + 1;
    int colour = kTextFore;
    const bool heading = !line.empty() && line[0] == kHeadingMark;
    if (heading) {
      colour = kHighlightFore;
      line.erase(0, 1);
    }
    links.clear();
    line = ScanLinks(state.files, std::move(line), n, progress.linkDirectory, links);
    for (char& c : line)
      if (c == '\f') c = ' ';
    if (heading && progress.firstHeading.empty()) progress.firstHeading = Trim(StripMarkup(line));
    document.AppendLine(line, colour);
    if (!links.empty()) ++entries;
    for (Link& link : links) document.AddLink(std::move(link));
  }
  return true;
}

// The name of the contents' continuation file n.
std::string TocContinuation(const ReaderState& state, int n) {
  return state.files.bookDir + bookformat::TocContinuationName(n);
}

}  // namespace

std::vector<std::string> KeywordContinuationFiles(const ReaderState& state) {
  std::vector<std::string> files;
  const std::string& name = state.files.keywordFile;
  if (!name.empty()) {
    if (!CanReadFile(state.files, state.files.moduleList)) return files;
    try {
      host::TextInput in(state.files.moduleList);
      std::string line;
      bool found = false;
      while (in.ReadLine(line)) {
        const long bar = InStr(line, "|");
        const std::string listed = Trim(bar > 0 ? Left(line, bar - 1) : line);
        if (!found) {
          found = common::StripPath(listed) == common::StripPath(name);
          continue;
        }
        if (host::UCase(host::Right(listed, 4)) != ".KYW") break;
        files.push_back(QualifyFileName(state.files, listed));
      }
      in.Close();
    } catch (const host::RunError&) {
      // A list that cannot be read has no continuations to tell.
    }
  }
  return files;
}

// The notepad and the bookmark list are the documents the user changes in
// place; whichever is shown is written back to its file on every call of the
// loader, before it decides anything, whether or not a file is then loaded.
bool SaveListBeingLeft(ReaderState& state) {
  const std::string& current = state.currentFile;
  state.leaveRefused = false;
  if (current.empty()) return true;
  if (current == state.files.notepadFile) {
    // Notes that could not be written are not let go of: the notepad stays.
    if (SavePlainText(state, state.files.notepadFile) != 0) {
      LongMessageBoxHelp(state.ui,
                         "Error writing notepad (" + state.files.notepadFile +
                             "):\nthe notes are still here; free space or File > Save them "
                             "elsewhere",
                         9);
      state.leaveRefused = true;
      return false;
    }
    state.notepadWrittenRevision = state.document.Revision();
  } else if (current == state.files.bookmarkFile) {
    if (SaveWithLinks(state, state.files.bookmarkFile) != 0)
      MessageBoxHelp(state.ui, "Error saving bookmark (" + state.files.bookmarkFile + ")", 9);
  }
  return true;
}

namespace {

// Reads name, and the files that continue it, as the document: after the
// contents their {ZDT}n.TOC files, each only while the file before it is
// full (a shorter file is the last, whatever an older build left beside
// it); after the keyword index the keyword files that follow it in the
// module list.  Too large for the memory guard, or failing as it is read:
// the document and the window stay as they were.
enum class ReadOutcome { kRead, kTooLarge, kUnreadable };

ReadOutcome ReadModule(ReaderState& state, const std::string& name) {
  const std::vector<std::string> continuations = name == state.files.keywordFile
                                                     ? KeywordContinuationFiles(state)
                                                     : std::vector<std::string>();
  const View shown = state.view;
  const std::string title = state.moduleTitle, current = state.currentFile;
  state.moduleTitle = name;
  state.currentFile = name;
  state.view.ResetGeometry();
  AnnounceHint(state.ui, "Please wait...");

  Document document;
  LoadProgress progress;
  std::vector<std::string> parts;
  bool fits = true;
  ReadOutcome outcome = ReadOutcome::kRead;
  // The bookmark file is shared with other readers: it is read, and
  // remembered as read, under its lock, so that what they add to it
  // afterwards is known to be new when the list is written back.
  const bool bookmarks = name == state.files.bookmarkFile;
  std::optional<host::DirectoryLock> lock;
  if (bookmarks) lock.emplace(BookmarkDirectory(state));
  std::string file = name;
  size_t nextContinuation = 0;
  long long bytes = 0;
  for (int part = 1; fits && !file.empty(); ++part) {
    bytes += host::FileLength(file);
    if (bytes > kMaxModuleBytes) {
      outcome = ReadOutcome::kTooLarge;
      break;
    }
    // A file that fails while it is read (a disk error, /proc/self/mem
    // that reads as EIO) is the book's fault, not the reader's: the caller
    // says it cannot be read, and the document stays as it was.
    int entries = 0;
    try {
      host::TextInput in(file, AccessFor(state.files, file));
      fits = ReadDocument(state, document, in, progress, entries);
      in.Close();
    } catch (const host::RunError&) {
      outcome = ReadOutcome::kUnreadable;
      break;
    }
    if (part > 1) parts.push_back(file);
    progress.continuation = true;
    file.clear();
    if (name == state.files.mainFile) {
      const std::string next = TocContinuation(state, part);
      if (entries == bookformat::kTocEntriesPerFile && CanReadFile(state.files, next)) file = next;
    } else if (nextContinuation < continuations.size()) {
      file = continuations[nextContinuation++];
      if (!CanReadFile(state.files, file)) file.clear();
    }
  }
  if (!fits) outcome = ReadOutcome::kTooLarge;
  if (outcome != ReadOutcome::kRead) {
    state.moduleTitle = title;
    state.currentFile = current;
    state.view = shown;
    return outcome;
  }
  if (bookmarks) RememberBookmarksAsLoaded(state);
  state.document = std::move(document);
  state.documentParts = std::move(parts);
  // Without a title line: the first heading, else the book's title, else
  // the file's name.
  if (!progress.titled) {
    std::string fallback = progress.firstHeading;
    if (fallback.empty() && name != state.files.mainFile) fallback = BookTitle(state);
    state.moduleTitle = fallback.empty() ? name : FrameTitle(state, fallback);
  }
  if (name == state.files.mainFile && progress.titled) {
    state.bookTitleFrom = state.files.mainFile;
    state.bookTitle = state.moduleTitle;
  }
  return ReadOutcome::kRead;
}

// Whether the user rather than the book names the file: a place shown
// already (the back stack holds only such), or a link in the bookmarks or
// the history, the user's own lists, which may lead into another book.
// Links of the search results come from the book's module list and do not
// count.
bool NamedByUser(const ReaderState& state, const std::string& name) {
  if (!state.currentFile.empty() && (state.currentFile == state.files.bookmarkFile ||
                                     state.currentFile == state.files.historyFile))
    return true;
  for (int i = 1; i <= state.backStack.Depth(); ++i)
    if (state.backStack.At(i).file == name) return true;
  return false;
}

}  // namespace

std::string BookTitle(const ReaderState& state) {
  if (state.bookTitleFrom == state.files.mainFile) return state.bookTitle;
  return ReadTitleLine(state.files.mainFile);
}

std::string ReadTitleLine(const std::string& file) {
  if (!common::FileReadable(file)) return "";
  try {
    host::TextInput in(file);
    std::string line;
    while (in.ReadLine(line, kLineBound)) {
      if (line.size() >= 2 && line[0] == kControl && line[1] == bookformat::kTitleLetter)
        return Trim(Mid(line, 3));
      if (!(line.size() > 1 && line[0] == kControl)) break;
    }
  } catch (const host::RunError&) {
  }
  return "";
}

int LoadModule(ReaderState& state, std::string& name) {
  state.view.selectionActive = false;
  name = QualifyFileName(state.files, name);
  if (!SaveListBeingLeft(state)) return state.document.LineCount();

  // Whatever the book names must lie among its files; a file outside them
  // is not found, as if it were not there.
  const bool exists = CanReadFile(state.files, name) ||
                      (common::FileReadable(name) && NamedByUser(state, name));
  if (!exists) {
    MessageBoxHelp(state.ui, "Module (" + name + ") not found", 10);
  } else if (name != state.currentFile || state.currentFile == state.files.resultsFile) {
    switch (ReadModule(state, name)) {
      case ReadOutcome::kRead:
        state.view.cursorLine = 1;
        state.view.cursorCol = 1;
        state.view.topLine = 1;
        if (state.moduleTitle.empty()) state.moduleTitle = state.currentFile;
        AppendHistory(state);
        break;
      case ReadOutcome::kTooLarge:
        MessageBoxHelp(state.ui, "Module (" + name + ") is too large to show", 10);
        break;
      case ReadOutcome::kUnreadable:
        MessageBoxHelp(state.ui, "Module (" + name + ") cannot be read", 10);
        break;
    }
  }

  const std::string top = state.backStack.TopFile();
  if (!top.empty() && top == state.files.resultsFile)
    PutHint(state.ui, "Hint: F3=Find Hit   F7=Prev Hit Module    F8=Next Hit Module");
  else
    PutHint(state.ui, "");

  if (state.document.LineCount() < 1) {
    state.document.Clear();
    for (int i = 1; i <= 10; ++i) state.document.AppendLine("", 0);
  }
  return state.document.LineCount();
}

}  // namespace zdt
