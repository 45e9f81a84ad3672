#include "builder/include_files.h"

#include <set>

#include "bookformat/book_names.h"
#include "bookformat/work_record.h"
#include "builder/file_names.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/file_tree.h"
#include "host/files.h"

namespace builder {

using host::Mid;

void CopyFile(BuilderState& state, const std::string& source, const std::string& target) {
  std::string from = source;
  // Only a regular file is copied: a device would be copied until the disk
  // is full, and a FIFO could wait for ever.  Either is a file not found.
  if (common::FileExists(from) == 0) {
    ClearRow(state, kWarningRow);
    ShowWarning(state, kWarningRow, 1, from);
    ShowWarning(state, kWarningRow + 1, 4, "^   Warning: #INCLUDE file not found");
    NoteWarning(state, "Warning: #INCLUDE file not found: " + from);
    state.console.Beep();
    return;
  }
  // Compared as files, not as names: a relative and an absolute name of one
  // file must not make the copy delete its own source.
  if (host::IsSameFile(from, target)) {
    ShowWarning(state, kWarningRow, 1, "Warning: file cannot be copied onto itself");
    NoteWarning(state, "Warning: file cannot be copied onto itself: " + from);
    state.console.Beep();
    return;
  }
  long long size = host::FileLength(from);
  // The bar ends where copying 512-byte blocks and then the tail byte by
  // byte would leave it; the bytes themselves go in one pass.  A target
  // that is a copy already (the reader's programs in a rebuilt book) is not
  // copied again, unless this build has written another file under its name.
  ShowProgress(state, 1, size);
  if (state.output.IsStaged(target) || !host::HaveSameContent(from, target))
    state.output.Copy(from, target);
  long long whole = size / 512 * 512;
  ShowProgress(state, size > whole ? size : whole - 511, size);
}

namespace {

// The name an #INCLUDE value copies from: trimmed, cut before a blank.
std::string IncludeSource(const std::string& value) {
  std::string name = host::Trim(value);
  long blank = host::InStr(name, " ");
  if (blank > 0) name = host::Left(name, blank - 1);
  return name;
}

// The file names (in capitals) of every file the build writes itself: those
// written before the #INCLUDE files, the keyword index files, the batch file
// and the word index zdkindex adds.
std::set<std::string> OwnFileNames(const BuilderState& state) {
  std::set<std::string> names;
  auto add = [&](const std::string& path) { names.insert(host::UCase(common::StripPath(path))); };
  for (const std::string& staged : state.output.StagedNames()) add(staged);
  const DerivedNames& n = state.names;
  for (const std::string* name : {&n.tocFile, &n.keywordFile, &n.moduleListFile, &n.batchFile,
                                  &n.packingListFile, &n.configFile})
    add(*name);
  add(n.mainBase + ".IDX");
  for (long k = 1; k <= state.keywordCount / bookformat::kKeywordsPerFile; ++k)
    add(bookformat::KeywordContinuationName(state.settings.uniqueId, k));
  return names;
}

// An object file received from someone else could copy the user's own files
// (/etc/passwd, ../../secret.txt, a link to ~/.bashrc) into the book.  The
// copy is made as it always was, but a file from outside the object file's
// directory is named on rows 22 and 23, and in the closing list.
void WarnIfOutsideObjectDirectory(BuilderState& state, const std::string& name) {
  std::string found = name;
  if (common::FileExists(found) == 0) return;  // the missing-file warning follows
  if (host::ResolvesInside(found, {host::RealDirectoryOf(state.settings.objectFile)})) return;
  const std::string real = host::RealPath(found);
  ClearRow(state, kWarningRow);
  ShowWarning(state, kWarningRow, 1, real);
  ShowWarning(state, kWarningRow + 1, 4,
              "^   Warning: #INCLUDE file outside the object file's directory");
  NoteWarning(state, "Warning: #INCLUDE file outside the object file's directory: " + real);
  state.console.Beep();
}

}  // namespace

std::string CopyIncludeFile(BuilderState& state, const std::string& value, const std::string& directory) {
  std::string name = IncludeSource(value);
  std::string dir = host::Trim(directory);
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
  std::string fileName = host::UCase(common::StripPath(name));
  WarnIfOutsideObjectDirectory(state, name);
  CopyFile(state, name, dir + fileName);
  return fileName;
}

bool ProcessIncludeFiles(BuilderState& state) {
  const std::string phase = "Processing #INCLUDE files";
  ShowPhase(state, phase);
  const std::set<std::string> ownFiles = OwnFileNames(state);
  const long long n = state.targetCount;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    // Only an #INCLUDE line's record begins its text with "#": the others
    // need not be decoded.
    if (state.targetList.View(r)[2] != '#') continue;
    bookformat::WorkRecord w = bookformat::DecodeWorkRecord(state.targetList.View(r));
    if (host::UCase(host::Left(w.text, 8)) != "#INCLUDE") continue;
    // A copy under the name of one of the book's own files would put a file
    // from elsewhere in its place, and the book would be wrong.
    const std::string source = IncludeSource(host::LTrim(Mid(w.text, 9)));
    const std::string fileName = host::UCase(common::StripPath(source));
    if (ownFiles.count(fileName) > 0) {
      FatalError(state, "#INCLUDE " + source + " would replace the book's own " + fileName);
      return false;
    }
    ShowPhase(state, "#INCLUDE " + common::StripPath(host::Trim(Mid(w.text, 9))));
    std::string copied = CopyIncludeFile(state, host::LTrim(Mid(w.text, 9)), state.settings.destDir);
    state.packingList->WriteLine(common::StripPath(copied));
    ShowPhase(state, phase);
  }
  DeleteExactFile(state.names.targetListPath);
  return true;
}

}  // namespace builder
