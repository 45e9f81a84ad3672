#include "reader/core/module_loader.h"

#include <climits>
#include <optional>

#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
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

// A number as the control lines and link targets write it.
int NumberOf(const std::string& text) {
  double v = host::Val(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(host::RoundHalfEven(v));
}

// The full name of a work file or of the help book whose bare name equals
// name's, or "".
std::string ReaderFileNamed(const ReaderState& state, const std::string& name) {
  const std::string bare = common::StripPath(name);
  for (const std::string* file : {&state.bookmarkFile, &state.notepadFile, &state.workFile,
                                  &state.historyFile, &state.resultsFile, &state.helpBook}) {
    if (bare == common::StripPath(*file)) return *file;
  }
  return "";
}

std::string ReplaceAll(std::string s, char from, const std::string& to) {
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

bool IsPictureOrProgram(const std::string& name) {
  const std::string file = host::UCase(common::StripPath(name));
  return host::InStr(file, ".PCX") > 0 || host::InStr(file, ".EXE") > 0 || host::InStr(file, ".COM") > 0;
}

std::string QualifyFileName(const ReaderState& state, const std::string& name) {
  std::string n = Trim(name);
  if (InStr(n, ":") > 0) return n;
  std::string own = ReaderFileNamed(state, n);
  if (!own.empty()) return own;
  const std::string relative = common::RelativeToDirectory(n, state.bookDir);
  // On this host a name from the root is complete, as one with a drive is
  // on DOS, unless it lies in the book's directory: the bookmark file keeps
  // full names, and a bookmark made in another book leads there.
  const bool rooted = !n.empty() && (n[0] == '/' || n[0] == '\\');
  if (rooted && relative == host::UCase(n)) return n;
  return state.bookDir + relative;
}

std::string ResolveLinkTarget(const ReaderState& state, const std::string& name,
                              const std::string& linkDirectory) {
  std::string n = Trim(name);
  std::string own = ReaderFileNamed(state, n);
  if (!own.empty()) return own;
  return common::RelativeToDirectory(linkDirectory + n, state.bookDir);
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

std::string ScanLinks(ReaderState& state, std::string line, int lineNumber,
                      const std::string& linkDirectory) {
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
    if (s > 0 && s < m && state.linkCount < kMaxLinks) {
      std::string t = Mid(line, s + 1, m - s - 1);
      Link& link = state.linkTable[++state.linkCount];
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
      link.target = ResolveLinkTarget(state, target, linkDirectory);
    }
    line.erase(static_cast<size_t>(s), static_cast<size_t>(m - s));
    p = s;
  }
  return line;
}

namespace {

void ObeyControlLine(ReaderState& state, const std::string& line, bool& aboutRestarted,
                     std::string& linkDirectory) {
  const char letter = line[1];
  const std::string argument = Mid(line, 3);
  const int number = NumberOf(argument);
  switch (letter) {
    case bookformat::kTitleLetter: {
      std::string title = host::RTrim(argument);
      long room = std::max(0, state.textWidth - 2);
      if (static_cast<long>(title.size()) > room) title = Left(title, room);
      state.moduleTitle = title;
      break;
    }
    case bookformat::kTempDirLetter:
      state.tempDir = WithTrailingSeparator(Trim(argument));
      RebuildWorkFileNames(state);
      break;
    case bookformat::kPrinterLetter:
      state.printerType = number;
      break;
    case bookformat::kLinkDirLetter:
      linkDirectory =
          WithTrailingSeparator(common::RelativeToDirectory(Trim(argument), state.bookDir));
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
      if (number > 3 && number < 10) {
        state.textTop = number;
        state.textRows = 26 - 2 * number;
      }
      break;
    case bookformat::kColumnsLetter: {
      // A value below one half would round to column 0, which the screen
      // does not have: such a line is ignored.
      double value = host::Val(argument);
      if (value > 0 && value < 30 && number >= 1) {
        state.textLeft = number;
        state.textWidth = 81 - 2 * number;
      }
      break;
    }
    case bookformat::kHelpBookLetter:
      state.helpBook = argument;
      break;
    case bookformat::kModuleListLetter:
      state.moduleList = argument;
      break;
    default:
      break;
  }
}

void ReadDocument(ReaderState& state, host::TextInput& in) {
  bool aboutRestarted = false;
  std::string linkDirectory;
  std::string line;
  while (state.lineCount < kMaxLines && in.ReadLine(line, kLineBound)) {
    line = ReplaceAll(std::move(line), '\t', "      ");
    if (line.size() > 1 && line[0] == kControl) {
      ObeyControlLine(state, line, aboutRestarted, linkDirectory);
      continue;
    }
    const int n = ++state.lineCount;
    if (!line.empty() && line[0] == kHeadingMark) {
      state.lineColour[n] = kHighlightFore;
      line.erase(0, 1);
    } else {
      state.lineColour[n] = kTextFore;
    }
    line = ScanLinks(state, std::move(line), n, linkDirectory);
    for (char& c : line)
      if (c == '\f') c = ' ';
    state.docLines[n] = host::PadRight(line, kLineWidth);
  }
}

}  // namespace

// The notepad and the bookmark list are the documents the user changes in
// place; whichever is shown is written back to its file on every call of the
// loader, before it decides anything, whether or not a file is then loaded.
void SaveListBeingLeft(ReaderState& state) {
  const std::string& current = state.currentFile;
  if (current.empty()) return;
  if (current == state.notepadFile) {
    if (SavePlainText(state, state.notepadFile) != 0)
      MessageBoxHelp(state.ui, "Error writing notepad (" + state.notepadFile + ")", 9);
  } else if (current == state.bookmarkFile) {
    if (SaveWithLinks(state, state.bookmarkFile) != 0)
      MessageBoxHelp(state.ui, "Error saving bookmark (" + state.bookmarkFile + ")", 9);
  }
}

int LoadModule(ReaderState& state, std::string& name) {
  state.selectionActive = false;
  name = QualifyFileName(state, name);
  SaveListBeingLeft(state);

  const bool exists = CanReadFile(state, name);
  if (!exists) {
    MessageBoxHelp(state.ui, "Module (" + name + ") not found", 10);
  } else if (name != state.currentFile || state.currentFile == state.resultsFile) {
    state.lineCount = 0;
    state.linkCount = 0;
    state.moduleTitle = name;
    state.currentFile = name;
    state.textTop = 3;
    state.textLeft = 2;
    state.textWidth = 78;
    state.textRows = 20;
    AnnounceHint(state.ui, "Please wait...");
    {
      // The bookmark file is shared with other readers: it is read, and
      // remembered as read, under its lock, so that what they add to it
      // afterwards is known to be new when the list is written back.
      const bool bookmarks = name == state.bookmarkFile;
      std::optional<host::DirectoryLock> lock;
      if (bookmarks) lock.emplace(BookmarkDirectory(state));
      // The file was there a moment ago; when it cannot be read now the
      // run-time error goes to the critical-error trap, as any other.
      host::TextInput in(name, AccessFor(state, name));
      ReadDocument(state, in);
      in.Close();
      if (bookmarks) RememberBookmarksAsLoaded(state);
    }
    state.cursorLine = 1;
    state.cursorCol = 1;
    state.topLine = 1;
    if (state.moduleTitle.empty()) state.moduleTitle = state.currentFile;
    AppendHistory(state);
  }

  const std::string top = state.backDepth > 0 ? state.backStack[state.backDepth].file : "";
  if (!top.empty() && top == state.resultsFile)
    PutHint(state.ui, "Hint: F3=Find Hit   F7=Prev Hit Module    F8=Next Hit Module");
  else
    PutHint(state.ui, "");

  if (state.lineCount < 1) {
    for (int i = 1; i <= 10; ++i) {
      state.docLines[i] = host::Space(kLineWidth);
      state.lineColour[i] = 0;
    }
    state.lineCount = 10;
  }
  if (state.lineCount < kMaxLines) state.docLines[state.lineCount + 1] = host::Space(kLineWidth);
  return state.lineCount;
}

}  // namespace zdt
