#include "reader/core/work_files.h"

#include <cstdlib>
#include <vector>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/dos_names.h"
#include "host/environment.h"
#include "host/run_directory.h"
#include "host/run_error.h"

namespace zdt {

namespace {

// Both creating a run's directory and finding abandoned ones go by this prefix, so the two have to
// agree.
constexpr const char* kRunPrefix = "{ZDT}RUN.";

// Whether the run's files can be created in its directory; the probe is
// removed again.
bool CanWriteIn(const std::string& directory) {
  const std::string probe = directory + "{ZDT}TMP.TMP";
  try {
    host::TextOutput out(probe, host::TextOutput::Mode::kCreate, 0600, host::Access::kOwnFile);
    // Closing inside the try makes an error that appears only at the close count as a failed probe
    // too.
    out.Close();
    host::RemoveFile(probe);
  } catch (const host::RunError&) {
    return false;
  }
  return true;
}

bool IsControlLine(const std::string& line) { return line.size() > 1 && line[0] == '\x1b'; }

// The lines of the user's own regular file name; none when it is not one or
// cannot be read.
std::vector<std::string> OwnFileLines(const std::string& name) {
  std::vector<std::string> lines;
  if (!host::IsOwnRegularFile(name)) return lines;
  try {
    host::TextInput in(name, host::Access::kOwnFile);
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    in.Close();
  } catch (const host::RunError&) {
    lines.clear();
  }
  return lines;
}

// One of the files an ended run left (file in its directory ended) taken
// into this run's file of that name: the first whole, the lines of later
// ones (their title lines left out) after it, a blank line between notes.
// True when it held anything but title lines and blanks.
bool Continue(BookFiles& files, const std::string& ended, const char* file, bool notes) {
  const std::vector<std::string> lines = OwnFileLines(ended + file);
  bool anything = false;
  for (const std::string& line : lines)
    anything = anything || (!IsControlLine(line) && !host::Trim(line).empty());
  if (!anything) return false;
  const std::string into = files.runDirectory.Path() + file;
  const bool first = !host::IsOwnRegularFile(into);
  try {
    host::TextOutput out(into, host::TextOutput::Mode::kAppend, 0600, host::Access::kOwnFile);
    if (!first && notes) out.WriteLine("");
    for (const std::string& line : lines)
      if (first || !IsControlLine(line)) out.WriteLine(line);
    out.Close();
  } catch (const host::RunError&) {
    return false;
  }
  return true;
}

// Makes the run's directory in the work directory; true when it holds.  The
// notes and the history of runs that ended without Exit are continued in it
// (their directories go), and the temporary files of bookmark rewrites whose
// writer was killed are removed.
bool MakeRunDirectory(BookFiles& files, const std::string& workDirectory) {
  const std::string parent = host::ToHostSeparators(workDirectory);
  if (files.runDirectory.Create(parent, kRunPrefix) && CanWriteIn(files.runDirectory.Path())) {
    host::RunDirectory::RemoveAbandoned(parent, kRunPrefix, [&files](const std::string& ended) {
      if (Continue(files, ended, "{ZDT}NOT.TMP", true)) files.continuedNotes = true;
      if (Continue(files, ended, "{ZDT}HST.TMP", false)) files.continuedHistory = true;
    });
    host::DirectoryLock lock(parent);
    if (lock.Held()) host::RemoveAbandonedRewrites(parent, "{ZDT}");
    return true;
  }
  files.runDirectory.Remove();
  return false;
}

std::string SystemTemporaryDirectory() {
  std::string dir = host::GetEnvironment("TMPDIR");
  if (dir.empty() || dir[0] != '/') dir = "/tmp";
  return WithTrailingSeparator(dir);
}

}  // namespace

void OpenWorkDirectories(BookFiles& files) {
  const std::string fallback = host::StateDirectory("zdk");
  const std::string temp = host::Trim(host::GetEnvironment("TEMP"));
  std::vector<std::string> candidates;
  if (!temp.empty()) candidates.push_back(WithTrailingSeparator(temp));
  if (!fallback.empty()) candidates.push_back(fallback);

  bool made = false;
  std::string unrefused;  // the first directory not refused
  for (const std::string& directory : candidates) {
    if (directory == fallback) host::MakePrivateDirectories(directory);
    // A directory another user owns, or others can write to, is not used:
    // the user is told, and the next one serves.
    if (std::string why = host::WorkDirectoryRefusal(host::ToHostSeparators(directory));
        !why.empty()) {
      if (files.workDirectoryNotice.empty())
        files.workDirectoryNotice = "Work directory (" + directory + ") not used: " + why;
      continue;
    }
    if (unrefused.empty()) unrefused = directory;
    if (MakeRunDirectory(files, directory)) {
      files.tempDir = directory;
      made = true;
      break;
    }
  }
  if (!made) {
    // Nowhere to keep the bookmarks: they are reported as they fail to be
    // written, or, when no directory was left (every one refused, or none
    // to be told), kept in the run's own directory until Exit.  The run's
    // own files still get a private home.
    MakeRunDirectory(files, SystemTemporaryDirectory());
    if (!unrefused.empty())
      files.tempDir = unrefused;
    else if (!files.runDirectory.Path().empty())
      files.tempDir = files.runDirectory.Path();
    else
      files.tempDir = SystemTemporaryDirectory();
  }
  RebuildWorkFileNames(files);
}

void KeepWorkFilesForNextRun(BookFiles& files) { files.runDirectory.Keep(); }

void DeleteWorkFiles(BookFiles& files) {
  for (const std::string* file : {&files.historyFile, &files.clipboardFile, &files.notepadFile,
                                  &files.workFile, &files.resultsFile}) {
    if (!file->empty()) common::DeleteFile(*file);
  }
  files.runDirectory.Remove();
}

bool IsWorkFile(const BookFiles& files, const std::string& name) {
  if (name.empty()) return false;
  for (const std::string* file : {&files.workFile, &files.resultsFile, &files.notepadFile,
                                  &files.historyFile, &files.clipboardFile, &files.bookmarkFile}) {
    if (name == *file) return true;
  }
  return false;
}

host::Access AccessFor(const BookFiles& files, const std::string& name) {
  return IsWorkFile(files, name) ? host::Access::kOwnFile : host::Access::kAny;
}

bool CanReadFile(const BookFiles& files, const std::string& name) {
  if (!common::FileReadable(name)) return false;
  return IsWorkFile(files, name) ? host::IsOwnRegularFile(name) : InBookTrees(files, name);
}

namespace {

// Whether the name stands for the same file as written as the resolver and
// CanReadFile take it (no blanks that one trims and the other keeps, no
// drive, no NUL that would end it early in one place and not another), so
// that a file opened under it is the one they would find.
bool TakenAsWritten(const std::string& name) {
  return !name.empty() && name.front() != ' ' && name.back() != ' ' && !host::NamesADrive(name) &&
         name.find('\0') == std::string::npos;
}

}  // namespace

BookFileReader::BookFileReader(const BookFiles& files, size_t limit)
    : files_(files), limit_(limit), trees_(BookTreesOf(files), limit) {}

BookFileReader::Outcome BookFileReader::Read(const std::string& name, std::string& bytes) {
  // A work file is the user's own, and is checked as such.
  if (TakenAsWritten(name) && !IsWorkFile(files_, name)) {
    switch (trees_.Read(host::ToHostSeparators(name), bytes)) {
      case host::TreeFileReader::Outcome::kRead:
        return Outcome::kRead;
      case host::TreeFileReader::Outcome::kTooLarge:
        return Outcome::kTooLarge;
      case host::TreeFileReader::Outcome::kAskByName:
        break;
    }
  }
  if (!CanReadFile(files_, name)) return Outcome::kRefused;
  try {
    if (host::FileLength(name) > static_cast<long long>(limit_)) return Outcome::kTooLarge;
    bytes = host::ReadFileBytes(name);
    return Outcome::kRead;
  } catch (const host::RunError&) {
    return Outcome::kRefused;
  }
}

}  // namespace zdt
