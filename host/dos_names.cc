#include "host/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "host/run_error.h"

namespace host {

std::string ToHostSeparators(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool NamesADrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

static char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

static bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

static bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Directory listings, kept while the directory is unchanged.  A book build
// creates hundreds of files in one directory and each new name needs a
// case-insensitive look for a twin; listing the directory afresh each time
// costs more than writing the files.  A listing is trusted only while the
// directory's identity and modification time are those seen when it was
// read, or those seen right after this process changed the directory itself
// (NoteDirectoryEntry), so changes by other processes are noticed.  (One
// made within the same clock tick as a listing of ours can go unseen until
// the directory changes again; the book and work directories are the
// programs' own.)
//
// The names are kept by their letters in capitals, each group sorted
// bytewise: a look for a name in any letter case is one search, however many
// files the directory holds (a large book's directory holds tens of
// thousands, and a look through them all for every new file made the build
// slower per file the larger the book).
using FoldedNames = std::unordered_map<std::string, std::vector<std::string>>;

struct Listing {
  dev_t device;
  ino_t inode;
  timespec modified;
  long long checkedAt;  // monotonic microseconds of the last check
  FoldedNames names;
};

std::string Folded(std::string_view name) {
  std::string f(name);
  for (char& c : f) c = Fold(c);
  return f;
}

void AddName(FoldedNames& names, const std::string& name) {
  std::vector<std::string>& group = names[Folded(name)];
  auto at = std::lower_bound(group.begin(), group.end(), name);
  if (at == group.end() || *at != name) group.insert(at, name);
}

void RemoveName(FoldedNames& names, const std::string& name) {
  auto it = names.find(Folded(name));
  if (it == names.end()) return;
  std::vector<std::string>& group = it->second;
  auto at = std::lower_bound(group.begin(), group.end(), name);
  if (at != group.end() && *at == name) group.erase(at);
  if (group.empty()) names.erase(it);
}

long long MonotonicMicroseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The listings are shared by the threads of a program (the file writer's
// notes its own files): every look at them holds this.
std::mutex& ListingLock() {
  static std::mutex lock;
  return lock;
}

// The directories (as the listings are keyed) in which another thread of
// the program is making a change now (ChangeDirectoryEntry), with how many:
// such a directory found changed meanwhile may have been changed by one of
// them, and its listing is not read again for that.
std::map<std::string, int>& ChangesUnderWay() {
  static std::map<std::string, int> changes;
  return changes;
}

// The key of the listing of the directory a host path is in.
std::string DirectoryKeyOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::map<std::string, Listing>& ListingCache() {
  static std::map<std::string, Listing> cache;
  return cache;
}

bool SameStamp(const Listing& l, const struct stat& st) {
  return l.device == st.st_dev && l.inode == st.st_ino && l.modified.tv_sec == st.st_mtim.tv_sec &&
         l.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// known: the directory's status as the caller has just taken it, or null.
const FoldedNames* DirectoryNames(const std::string& dir, const struct stat* known = nullptr) {
  const std::string key = dir.empty() ? std::string(".") : dir;
  struct stat st;
  if (known) st = *known;
  else if (stat(key.c_str(), &st) != 0) return nullptr;
  if (!S_ISDIR(st.st_mode)) return nullptr;
  auto& cache = ListingCache();
  auto it = cache.find(key);
  // The caller's status may be older than a change another thread made and
  // noted since.
  if (it != cache.end() && known && !SameStamp(it->second, st) && stat(key.c_str(), &st) != 0) return nullptr;
  if (it != cache.end() && (SameStamp(it->second, st) || ChangesUnderWay().count(key) > 0)) {
    it->second.checkedAt = MonotonicMicroseconds();
    return &it->second.names;
  }
  DIR* d = opendir(key.c_str());
  if (!d) return nullptr;
  Listing listing{st.st_dev, st.st_ino, st.st_mtim, MonotonicMicroseconds(), {}};
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") AddName(listing.names, std::string(n));
  }
  closedir(d);
  if (cache.size() > 64) cache.clear();
  return &(cache[key] = std::move(listing)).names;
}

}  // namespace

namespace {

// NoteDirectoryEntry with the listings held.
void NoteHeld(const std::string& path, bool added) {
  size_t slash = path.find_last_of('/');
  std::string dir = DirectoryKeyOf(path);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto& cache = ListingCache();
  auto it = cache.find(dir);
  if (it == cache.end()) return;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) {
    cache.erase(it);
    return;
  }
  // A change made right after the listing was checked can be taken as ours
  // alone; after a longer time, read the directory again next time.
  long long now = MonotonicMicroseconds();
  if (!SameStamp(it->second, st) && now - it->second.checkedAt > 20000) {
    cache.erase(it);
    return;
  }
  it->second.checkedAt = now;
  if (added)
    AddName(it->second.names, name);
  else
    RemoveName(it->second.names, name);
  it->second.modified = st.st_mtim;
}

}  // namespace

void NoteDirectoryEntry(const std::string& path, bool added) {
  std::lock_guard<std::mutex> guard(ListingLock());
  NoteHeld(path, added);
}

bool ChangeDirectoryEntry(const std::string& path, bool added, const std::function<bool()>& change) {
  const std::string dir = DirectoryKeyOf(path);
  {
    std::lock_guard<std::mutex> guard(ListingLock());
    ++ChangesUnderWay()[dir];
  }
  const bool changed = change();
  std::lock_guard<std::mutex> guard(ListingLock());
  if (--ChangesUnderWay()[dir] == 0) ChangesUnderWay().erase(dir);
  if (changed) NoteHeld(path, added);
  return changed;
}

// The entry of dir whose name equals component ignoring case; the smallest in
// byte order when there are several.  On the way to a deeper name only
// directories count, so a file BOOK does not hide the directory book/.
static std::optional<std::string> MatchInDirectory(const std::string& dir, const std::string& component,
                                                   bool directoryOnly, const struct stat* known = nullptr) {
  std::lock_guard<std::mutex> guard(ListingLock());
  const FoldedNames* names = DirectoryNames(dir, known);
  if (!names) return std::nullopt;
  auto group = names->find(Folded(component));
  if (group == names->end()) return std::nullopt;
  for (const std::string& n : group->second) {
    if (directoryOnly && !IsDirectory(dir + n)) continue;
    return n;
  }
  return std::nullopt;
}

// Resolves the components one by one.  prefix is what has been resolved so
// far ("" or "/" or "a/b/").  The caller has found that path itself does not
// exist, so the last component is not looked up as written again when every
// component before it was taken as written; and the status of the directory
// last looked at serves the look into it.
static std::optional<std::string> ResolveComponents(const std::string& path, bool lastMayBeNew,
                                                    bool* lastWasNew) {
  std::string prefix;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    prefix = "/";
    pos = 1;
  }
  std::vector<std::string> parts;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  bool asWritten = true;  // every component so far taken as written
  struct stat dirStat;
  bool haveDirStat = false;  // dirStat is prefix's status
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (part.empty()) {
      if (last) break;  // a trailing slash
      continue;
    }
    std::string exact = prefix + part;
    bool found;
    if (part == "." || part == "..") {
      found = true;
      haveDirStat = false;
    } else if (last) {
      found = !(asWritten && exact == path) && Exists(exact);
    } else {
      found = stat(exact.c_str(), &dirStat) == 0 && S_ISDIR(dirStat.st_mode);
      haveDirStat = found;
    }
    if (found) {
      prefix = exact;
    } else if (auto m = MatchInDirectory(prefix, part, !last, haveDirStat ? &dirStat : nullptr)) {
      asWritten = false;
      haveDirStat = false;
      prefix += *m;
    } else if (last && lastMayBeNew) {
      prefix = exact;
      if (lastWasNew) *lastWasNew = true;
    } else {
      return std::nullopt;
    }
    if (!last) prefix += '/';
  }
  return prefix;
}

std::optional<std::string> ResolveExisting(std::string_view name) {
  if (name.empty() || NamesADrive(name)) return std::nullopt;
  std::string path = ToHostSeparators(name);
  if (Exists(path)) return path;
  auto resolved = ResolveComponents(path, false, nullptr);
  if (!resolved || !Exists(*resolved)) return std::nullopt;
  return resolved;
}

std::optional<std::string> ResolveFreeName(std::string_view name) {
  if (name.empty() || NamesADrive(name)) throw RunError(err::kBadFileName, std::string(name));
  std::string path = ToHostSeparators(name);
  if (path.back() == '/') throw RunError(err::kBadFileName, path);
  const size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file == "." || file == "..") return std::nullopt;
  if (!dir.empty()) {
    auto resolved = ResolveExisting(dir);
    if (!resolved) throw RunError(err::kPathNotFound, path);
    dir = *resolved;
    if (dir.back() != '/') dir += '/';
  }
  std::lock_guard<std::mutex> guard(ListingLock());
  const FoldedNames* names = DirectoryNames(dir);
  if (!names) return std::nullopt;
  if (names->count(Folded(file)) > 0) return std::nullopt;
  return dir + file;
}

std::string ResolveForCreate(std::string_view name) {
  if (name.empty() || NamesADrive(name)) throw RunError(err::kBadFileName, std::string(name));
  std::string path = ToHostSeparators(name);
  if (path.back() == '/') throw RunError(err::kBadFileName, path);
  if (Exists(path)) return path;
  auto resolved = ResolveComponents(path, true, nullptr);
  if (!resolved) throw RunError(err::kPathNotFound, path);
  return *resolved;
}

}  // namespace host
