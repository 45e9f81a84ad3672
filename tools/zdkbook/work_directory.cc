#include "tools/zdkbook/work_directory.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "bookformat/book_names.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/interrupts.h"
#include "host/run_error.h"
#include "tools/zdkobj/command_line.h"

namespace zdkbook {

std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

namespace {

constexpr const char* kMarker = "ZDKBOOK.RUN";
constexpr const char* kNewFolder = "book";
constexpr const char* kOldFolder = "old";
// The marker's last line once the user's files are in the new book: the old
// one is all the book's own from then on.
constexpr const char* kCarried = "carried";

std::string IdentityLine(const char* which, const host::FileIdentity& id) {
  return std::string(which) + " " + std::to_string(id.device) + " " + std::to_string(id.inode) +
         "\n";
}

// The identity the marker records on its line "which DEVICE INODE".
host::FileIdentity RecordedIdentity(const std::string& marker, const std::string& which) {
  std::istringstream lines(marker);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    unsigned long long device = 0, inode = 0;
    if (words >> word >> device >> inode && word == which)
      return {static_cast<dev_t>(device), static_cast<ino_t>(inode), true};
  }
  return {};
}

bool Carried(const std::string& marker) {
  return marker.find(std::string("\n") + kCarried + "\n") != std::string::npos;
}

std::string Quoted(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

WorkDirectory::WorkDirectory(const std::string& book)
    : book_(host::FollowFinalLinks(book)), work_(book_ + ".zdkbook-tmp/") {}

bool WorkDirectory::Make(std::string& problem, std::string& note) {
  const std::string work = WithoutTrailingSlashes(work_);
  if (host::PathExists(work) && !RepairLeftover(problem, note)) return false;
  const std::string parent = zdkobj::DirectoryOf(book_);
  if (!parent.empty() && !host::MakeDirectory(parent, 0777, true)) {
    problem = "cannot make " + parent;
    return false;
  }
  const host::FileIdentity here = host::IdentityOf(book_);
  if (here.known && here.device != host::IdentityOf(parent.empty() ? "." : parent).device) {
    // Found before any work is done: the commit could not rename it.
    problem =
        book_ +
        " is a mount point, which cannot be renamed: zdkbook puts a new book in the old one's "
        "place by renaming its directory; give a directory inside it";
    return false;
  }
  if (!host::MakeDirectory(work)) {
    problem = host::PathExists(work)
                  ? work + " is in the way: another zdkbook has just begun this book"
                  : "cannot make the temporary directory " + work;
    return false;
  }
  const std::string text =
      "zdkbook's work directory for " + book_ +
      "/; the next zdkbook run for that book removes it when no zdkbook uses it.\n";
  if (!marker_.Create(work_ + kMarker, text)) {
    if (errno == EEXIST || errno == EWOULDBLOCK) {
      // Another run found the directory before its marker was held, and has
      // taken it over: it is that run's now.
      problem = "another zdkbook is making this book in " + work;
    } else {
      // A full disk, say: nothing of the run is left.
      problem = "cannot write " + work_ + kMarker + ": " + std::strerror(errno);
      (void)host::RemoveEmptyDirectory(work);
    }
    return false;
  }
  if (!host::MakeDirectory(work_ + kNewFolder)) {
    problem = "cannot make the temporary directory " + work_ + kNewFolder;
    Remove();
    return false;
  }
  return true;
}

bool WorkDirectory::RepairLeftover(std::string& problem, std::string& note) {
  const std::string work = WithoutTrailingSlashes(work_);
  const char* removeIt = "; remove it and run again";
  if (!host::IsRealDirectory(work)) {
    problem = work + " is in the way and is not zdkbook's work directory" + removeIt;
    return false;
  }
  switch (marker_.TakeOver(work_ + kMarker)) {
    case host::HeldMarker::Take::kMissing:
      // Empty: killed just after making it, or after its marker went last;
      // removing it loses nothing, whosever it is.
      if (host::ListDirectory(work).empty() && host::RemoveEmptyDirectory(work)) return true;
      problem = work + " is in the way and is not zdkbook's work directory (it has no " + kMarker +
                ")" + removeIt;
      return false;
    case host::HeldMarker::Take::kHeldByAnother:
      problem = "another zdkbook is making this book in " + work +
                " (or a zdk it started still runs); run again when it has ended";
      return false;
    case host::HeldMarker::Take::kTaken:
      break;
  }
  const std::string marker = marker_.Text();
  const host::FileIdentity oldBook = RecordedIdentity(marker, "old");
  const host::FileIdentity newBook = RecordedIdentity(marker, "new");
  std::string oldAt;
  for (const char* folder : {kNewFolder, kOldFolder})
    if (host::IdentityOf(work_ + folder) == oldBook) oldAt = work_ + folder;
  if (!oldAt.empty() && !host::PathExists(book_)) {
    // Stopped between the two renames: the old book goes back.
    try {
      host::RenamePath(oldAt, book_);
    } catch (const host::RunError& e) {
      problem = "cannot put the book back from " + oldAt + " to " + book_ + ": " + e.what();
      marker_.Release();
      return false;
    }
    note = "put " + book_ + "/ back from " + oldAt + "; ";
  } else if (!oldAt.empty() && host::IdentityOf(book_) == newBook) {
    // Stopped after the new book took its place: the user's files follow.
    if (!Carried(marker) && !CarryUserFiles(oldAt, note)) {
      problem = note;
      marker_.Release();
      return false;
    }
  } else if (!oldAt.empty()) {
    // Someone has put another directory there since: which one is wanted
    // is for the user to say.
    problem = "the book that was in " + book_ + "/ is in " + oldAt +
              ", and another directory is in " + book_ +
              " now; move one of them away and run again";
    marker_.Release();
    return false;
  }
  if (!RemoveWithMarkerLast()) {
    problem =
        "could not remove " + work + ", left by a zdkbook that was stopped; remove it by hand";
    return false;
  }
  note += "removed " + work + ", left by a zdkbook that was stopped";
  return true;
}

bool WorkDirectory::Commit(bool exchange, std::string& problem, std::string& note) {
  const std::string fresh = WithoutTrailingSlashes(NewBook());
  const bool had = host::PathExists(book_);
  if (had) host::CopyPermissionBits(book_, fresh);
  const std::string record = (had ? IdentityLine("old", host::IdentityOf(book_)) : std::string()) +
                             IdentityLine("new", host::IdentityOf(fresh));
  if (!marker_.Append(record)) {
    problem = "cannot write " + work_ + kMarker;
    return false;
  }
  std::string oldAt;
  try {
    host::InterruptsHeld held;
    if (!had) {
      host::RenamePath(fresh, book_);
    } else if (exchange && host::ExchangePaths(fresh, book_)) {
      oldAt = fresh;
    } else {
      oldAt = work_ + kOldFolder;
      host::RenamePath(book_, oldAt);
      try {
        host::RenamePath(fresh, book_);
      } catch (const host::RunError&) {
        host::RenamePath(oldAt, book_);
        throw;
      }
    }
  } catch (const host::RunError& e) {
    problem = "cannot put the new book in place of " + book_ + ": " + e.what();
    return false;
  }
  if (!oldAt.empty() && !CarryUserFiles(oldAt, note)) keep_ = true;
  if (!keep_) marker_.Append(std::string(kCarried) + "\n");
  return true;
}

// The names in from that are the user's own: not named in the old book's
// packing list, and not a file of the new book, whose files replace the
// old ones of the same name in any letter case, as they did on DOS.
bool WorkDirectory::CarryUserFiles(const std::string& from, std::string& note) {
  std::set<std::string> skip;
  try {
    host::TextInput list(from + "/" + bookformat::kPackingList);
    std::string line;
    for (bool first = true; list.ReadLine(line); first = false)
      if (!first) skip.insert(host::UCase(host::Trim(line)));
  } catch (const host::RunError&) {
    // No packing list: a directory that held no book, all of it the user's.
  }
  for (const std::string& name : host::ListDirectory(book_)) skip.insert(host::UCase(name));
  std::vector<std::string> stayed;
  for (const std::string& name : host::ListDirectory(from)) {
    if (skip.count(host::UCase(name)) > 0) continue;
    try {
      host::RenamePath(from + "/" + name, book_ + "/" + name);
    } catch (const host::RunError&) {
      stayed.push_back(name);
    }
  }
  if (stayed.empty()) return true;
  note = "could not move " + Quoted(stayed) + " from the old book into " + book_ +
         "/; they stay in " + from + " until the next zdkbook run for this book";
  return false;
}

bool WorkDirectory::Remove() {
  if (keep_) return false;
  return RemoveWithMarkerLast();
}

// A run killed while it removes the directory leaves it marked still.
bool WorkDirectory::RemoveWithMarkerLast() {
  for (const std::string& name : host::ListDirectory(work_))
    if (name != kMarker) host::RemoveTree(work_ + name);
  const bool gone = host::RemoveTree(WithoutTrailingSlashes(work_));
  marker_.Release();
  return gone;
}

}  // namespace zdkbook
