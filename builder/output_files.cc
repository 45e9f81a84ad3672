#include "builder/output_files.h"

#include "builder/file_names.h"
#include "host/files.h"
#include "host/run_error.h"

namespace builder {

namespace {
constexpr unsigned kBookFilePermissions = 0644;
constexpr unsigned kWorkFilePermissions = 0600;
}  // namespace

OutputFiles::~OutputFiles() {
  for (const Staged& s : staged_)
    if (!s.temporary.empty()) DeleteExactFile(s.temporary);
  for (const std::string& w : work_) DeleteExactFile(w);
}

std::string OutputFiles::Stage(const std::string& name) {
  auto found = byName_.find(name);
  if (found != byName_.end()) return staged_[found->second].temporary;
  // Nothing can be renamed onto a directory: that is the error creating the
  // file there would be, now rather than at the end.
  if (host::DirectoryExists(name)) throw host::RunError(host::err::kPathFileAccessError, name);
  std::string temporary = host::CreateTemporaryBeside(name, kBookFilePermissions);
  byName_.emplace(name, staged_.size());
  staged_.push_back({name, temporary});
  return temporary;
}

std::string OutputFiles::Work(const std::string& name) {
  work_.push_back(host::CreateTemporaryBeside(name, kWorkFilePermissions));
  return work_.back();
}

std::vector<std::string> OutputFiles::StagedNames() const {
  std::vector<std::string> names;
  for (const Staged& s : staged_) names.push_back(s.name);
  return names;
}

void OutputFiles::Commit() {
  for (Staged& s : staged_) {
    // A file the rebuild leaves as it was stays: replacing it would cost
    // the file system the old file and the new one's writing out.
    if (host::HaveSameContent(s.temporary, s.name))
      DeleteExactFile(s.temporary);
    else
      host::RenameFile(s.temporary, s.name);
    s.temporary.clear();
  }
  staged_.clear();
  byName_.clear();
}

}  // namespace builder
