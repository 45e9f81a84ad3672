#include "builder/include_files.h"

#include "bookformat/work_record.h"
#include "builder/file_names.h"
#include "builder/progress.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"

namespace builder {

using host::Mid;

void CopyFile(BuilderState& state, const std::string& source, const std::string& target) {
  std::string from = source;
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
  DeleteExactFile(target);
  long long size = host::FileLength(from);
  // The bar ends where copying 512-byte blocks and then the tail byte by
  // byte would leave it; the bytes themselves go in one pass.
  ShowProgress(state, 1, size);
  host::CopyFileBytes(from, target);
  long long whole = size / 512 * 512;
  ShowProgress(state, size > whole ? size : whole - 511, size);
}

std::string CopyIncludeFile(BuilderState& state, const std::string& value, const std::string& directory) {
  std::string name = host::Trim(value);
  long blank = host::InStr(name, " ");
  if (blank > 0) name = host::Left(name, blank - 1);
  std::string dir = host::Trim(directory);
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
  std::string fileName = host::UCase(common::StripPath(name));
  CopyFile(state, name, dir + fileName);
  return fileName;
}

void ProcessIncludeFiles(BuilderState& state) {
  const std::string phase = "Processing #INCLUDE files";
  ShowPhase(state, phase);
  const long long n = state.targetCount;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    bookformat::WorkRecord w = bookformat::DecodeWorkRecord(state.targetList->Read(r));
    if (host::UCase(host::Left(w.text, 8)) != "#INCLUDE") continue;
    ShowPhase(state, "#INCLUDE " + common::StripPath(host::Trim(Mid(w.text, 9))));
    std::string copied = CopyIncludeFile(state, host::LTrim(Mid(w.text, 9)), state.settings.destDir);
    state.packingList->WriteLine(common::StripPath(copied));
    ShowPhase(state, phase);
  }
  state.targetList->Close();
  state.targetList.reset();
  DeleteExactFile(state.names.targetListFile);
}

}  // namespace builder
