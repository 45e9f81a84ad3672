#include "builder/output_files.h"

#include "builder/file_names.h"
#include "host/dos_names.h"
#include "host/files.h"
#include "host/run_error.h"

#include <cerrno>

namespace builder {

namespace {
constexpr unsigned kBookFilePermissions = 0644;
constexpr unsigned kWorkFilePermissions = 0600;
}  // namespace

OutputFiles::~OutputFiles() {
  // The writer finishes first.  A file another took the name of is not the
  // build's; one that failed is gone already.
  for (const host::FileWriter::Failure& f : writer_.Settle())
    if (Staged* s = FindPath(f.path)) s->kind = Kind::kKept;
  // Before Commit every path written is the build's own; after it only the
  // temporaries that were dropped or not reached are.
  for (const Staged& s : staged_)
    if (s.kind == Kind::kBeside || (!committed_ && s.kind == Kind::kNew)) DeleteExactFile(s.path);
  for (const std::string& w : work_) DeleteExactFile(w);
}

OutputFiles::Staged& OutputFiles::Add(Staged s) {
  if (s.kind == Kind::kNew) madePaths_.insert(s.path);
  byName_.emplace(s.name, staged_.size());
  staged_.push_back(std::move(s));
  return staged_.back();
}

OutputFiles::Staged* OutputFiles::FindPath(const std::string& path) {
  for (Staged& s : staged_)
    if (s.kind != Kind::kKept && s.path == path) return &s;
  return nullptr;
}

void OutputFiles::Absorb(std::vector<host::FileWriter::Failure> failures) {
  // Every failure is taken in before the first is thrown, so that none of
  // them leaves a path behind as the build's own.
  const host::FileWriter::Failure* first = nullptr;
  std::vector<Staged*> taken;
  for (const host::FileWriter::Failure& f : failures) {
    Staged* s = FindPath(f.path);
    if (s) s->kind = Kind::kKept;  // removed by the writer, or another's file
    taken.push_back(s);
    if (f.error != EEXIST && !first) first = &f;
  }
  if (first) host::ThrowFromErrno(first->error, first->path);
  for (size_t i = 0; i < failures.size(); ++i) {
    Staged* s = taken[i];
    if (!s) continue;
    s->path = host::CreateTemporaryBeside(s->name, kBookFilePermissions);
    s->kind = Kind::kBeside;
    s->differs = false;
    if (!failures[i].source.empty()) {
      host::CopyFileBytes(failures[i].source, s->path);
      continue;
    }
    host::TextOutput out(s->path);
    out.Write(failures[i].bytes);
    out.Close();
  }
}

std::string OutputFiles::Stage(const std::string& name) {
  Absorb(writer_.Settle());
  auto found = byName_.find(name);
  if (found != byName_.end() && staged_[found->second].kind != Kind::kKept) {
    staged_[found->second].differs = false;  // what is written there next is not known
    return staged_[found->second].path;
  }
  Staged s{name, "", Kind::kNew};
  // A directory under the name is the error creating the file there would
  // be, now rather than at the end, when nothing could be renamed onto it.
  if (auto created = host::CreateNewFile(name, kBookFilePermissions)) {
    s.path = *created;
  } else {
    s.path = host::CreateTemporaryBeside(name, kBookFilePermissions);
    s.kind = Kind::kBeside;
  }
  if (found != byName_.end()) {
    staged_[found->second] = s;
    return s.path;
  }
  return Add(s).path;
}

void OutputFiles::Put(const std::string& name, std::string bytes) {
  Absorb(writer_.TakeFailures());
  auto found = byName_.find(name);
  if (found == byName_.end()) {
    // The name is free: the file is made under it, by the writer.
    if (auto created = writer_.CreateNewFile(name, kBookFilePermissions, std::move(bytes))) {
      Add({name, *created, Kind::kNew});
      return;
    }
  }
  if (found == byName_.end() && PutOver(name, bytes)) return;
  Absorb(writer_.Settle());
  if (found == byName_.end()) {
    // The writer takes the bytes only when it takes the file, which it did
    // not when this is reached.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    if (auto created = host::CreateNewFile(name, kBookFilePermissions, bytes)) {
      Add({name, *created, Kind::kNew});
      return;
    }
  }
  if (found == byName_.end() || staged_[found->second].kind == Kind::kKept) {
    if (host::FileHolds(name, bytes, kBookFilePermissions)) {
      if (found == byName_.end()) Add({name, "", Kind::kKept});
      return;
    }
  }
  host::TextOutput out(Stage(name));
  out.Write(bytes);
  out.Close();
}

bool OutputFiles::PutOver(const std::string& name, std::string& bytes) {
  const std::string target = host::ResolveForCreate(name);
  // A file the writer may still be making is compared only once it is
  // made, on the slow way.
  if (madePaths_.count(target) > 0 || !host::IsRegularFileAt(target)) return false;
  if (host::FileHolds(target, bytes, kBookFilePermissions)) {
    Add({name, "", Kind::kKept});
    return true;
  }
  std::string temporary = host::TemporaryNameBeside(target);
  writer_.CreateFileAt(temporary, kBookFilePermissions, std::move(bytes));
  Add({name, std::move(temporary), Kind::kBeside, true});
  return true;
}

void OutputFiles::Copy(const std::string& source, const std::string& name) {
  Absorb(writer_.TakeFailures());
  if (byName_.count(name) == 0) {
    if (auto created = writer_.CopyNewFile(name, kBookFilePermissions, source)) {
      Add({name, *created, Kind::kNew});
      return;
    }
  }
  host::CopyFileBytes(source, Stage(name));
}

std::string OutputFiles::Work(const std::string& name) {
  Absorb(writer_.Settle());
  work_.push_back(host::CreateTemporaryBeside(name, kWorkFilePermissions));
  return work_.back();
}

std::vector<std::string> OutputFiles::StagedNames() const {
  std::vector<std::string> names;
  for (const Staged& s : staged_) names.push_back(s.name);
  return names;
}

void OutputFiles::Commit() {
  Absorb(writer_.Settle());
  committed_ = true;
  for (Staged& s : staged_) {
    if (s.kind != Kind::kBeside) continue;
    // A file the rebuild leaves as it was stays: replacing it would cost
    // the file system the old file and the new one's writing out.
    if (!s.differs && host::HaveSameContent(s.path, s.name))
      DeleteExactFile(s.path);
    else if (host::ReplaceFile(s.path, s.name))
      writer_.RemoveFileAt(s.path);  // the old file, swapped out: freed by the writer meanwhile
    s.kind = Kind::kKept;
  }
  staged_.clear();
  byName_.clear();
}

}  // namespace builder
