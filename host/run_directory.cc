/*
 * Decides where a program may keep its files, and holds each run's files in a directory locked
 * with flock. Create makes and locks the directory, Remove empties and deletes it, and Keep lets
 * go without deleting. RemoveAbandoned takes a free lock as the sign that a run has ended, so the
 * descriptor has to stay open for as long as the files matter. Files are deleted through that open
 * descriptor and their plain names, not through a path.
 */
#include "host/run_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "host/basic_text.h"
#include "host/environment.h"
#include "host/files.h"

namespace host {

namespace {

std::string WithSlash(std::string directory) {
  if (directory.empty()) return "./";
  if (directory.back() != '/') directory += '/';
  return directory;
}

// The names in an open directory, "." and ".." left out.
std::vector<std::string> NamesIn(int directoryFd) {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, so the stream gets a duplicate: the caller's own
  // stays open, and with it any lock held through it.
  int copy = dup(directoryFd);
  if (copy < 0) return names;
  DIR* d = fdopendir(copy);
  if (!d) {
    close(copy);
    return names;
  }
  // The duplicate shares its read position with the original, so a descriptor listed before would
  // otherwise start at its end and yield no names.
  rewinddir(d);
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  return names;
}

// Removes the entries of the directory that are not directories themselves;
// unlinkat removes a link itself, never what it points to.
void RemoveFilesIn(int directoryFd) {
  // The names are collected before the first unlinkat, so the deletions do not disturb a listing
  // in progress.
  for (const std::string& n : NamesIn(directoryFd)) unlinkat(directoryFd, n.c_str(), 0);
}

void Pause10Ms() {
  timespec t{0, 10 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

}  // namespace

std::string StateDirectory(std::string_view program) {
  std::string base = GetEnvironment("XDG_STATE_HOME");
  if (!base.empty() && base[0] == '/') return WithSlash(base) + std::string(program) + "/";
  std::string home = GetEnvironment("HOME");
  if (home.empty()) {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) return "";
  return WithSlash(home) + ".local/state/" + std::string(program) + "/";
}

std::string WorkDirectoryRefusal(std::string_view directory) {
  const std::string path = directory.empty() ? "." : std::string(directory);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "";
  if (!S_ISDIR(st.st_mode)) return "it is not a directory";
  if (st.st_uid != geteuid()) {
    const passwd* pw = getpwuid(st.st_uid);
    return "it belongs to " +
           (pw && pw->pw_name ? std::string(pw->pw_name) : "user " + std::to_string(st.st_uid));
  }
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "others can write to it";
  return "";
}

std::string ScratchDirectoryRefusal(std::string_view directory) {
  const std::string path = directory.empty() ? "." : std::string(directory);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "";
  if (!S_ISDIR(st.st_mode)) return "it is not a directory";
  if (st.st_uid != geteuid() && st.st_uid != 0) return WorkDirectoryRefusal(directory);
  // Mode 01777 passes and 0777 does not: without the sticky bit anyone who can write to the
  // directory can remove another user's files.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) return "others can write to it";
  return "";
}

std::string ScratchDirectoryFrom(std::initializer_list<const char*> variables) {
  for (const char* variable : variables)
    if (std::string value = Trim(GetEnvironment(variable)); !value.empty()) return value;
  return "/tmp";
}

std::string ScratchFallback(std::string_view refused) {
  // Trailing slashes are cut so that /tmp/ compares equal to /tmp; the size test leaves a lone
  // slash whole.
  std::string_view dir = refused;
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return dir == "/tmp" ? "" : "/tmp";
}

bool MakePrivateDirectories(std::string_view directory) { return MakeDirectory(directory, 0700, true); }

bool RunDirectory::Create(std::string_view parent, std::string_view prefix) {
  Remove();
  const std::string pattern = WithSlash(std::string(parent)) + std::string(prefix) + "XXXXXX";
  // Between mkdtemp and the lock another run's clean-up may take the new
  // directory for an abandoned one; the lock then fails, or the directory is
  // found removed (no links left), and a fresh one is made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) return false;
    const std::string made(buf.data());
    // O_NOFOLLOW fails on a link standing in the directory's place, and O_CLOEXEC keeps a program
    // started by exec from inheriting the descriptor and holding the lock after this run has
    // ended.
    int fd = open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A file system without advisory locks gives no lock to anyone, so no
    // clean-up takes the directory either: it is used unlocked.
    const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    struct stat st;
    if (taken || fstat(fd, &st) != 0 || st.st_nlink == 0) {
      close(fd);
      continue;
    }
    fd_ = fd;
    path_ = made + "/";
    return true;
  }
  return false;
}

// Files go first, since rmdir takes only an empty directory, and the descriptor closes last, so
// the lock covers the whole deletion. An fd_ of -1 means nothing is held, so a second call, or the
// destructor after Keep, does nothing.
void RunDirectory::Remove() {
  if (fd_ < 0) return;
  RemoveFilesIn(fd_);
  rmdir(path_.substr(0, path_.size() - 1).c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}

void RunDirectory::Keep() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  path_.clear();
}

void RunDirectory::RemoveAbandoned(std::string_view parent, std::string_view prefix,
                                   const std::function<void(const std::string&)>& take) {
  const std::string dir = WithSlash(std::string(parent));
  int parentFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return;
  struct Ended {
    std::string name;
    int fd;
    timespec changed;
  };
  std::vector<Ended> ended;
  for (const std::string& n : NamesIn(parentFd)) {
    if (n.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st;
    if (fstatat(parentFd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    int fd = openat(parentFd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A live run's lock refuses this one, even within the same process, because flock locks
    // conflict between separate opens of a directory. Other flock failures leave the directory
    // alone too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    // The descriptor stays open and locked in the list until its directory has been dealt with
    // below, so no other run can claim it in between.
    ended.push_back({n, fd, st.st_mtim});
  }
  std::sort(ended.begin(), ended.end(), [](const Ended& a, const Ended& b) {
    return a.changed.tv_sec != b.changed.tv_sec ? a.changed.tv_sec < b.changed.tv_sec
                                                : a.changed.tv_nsec < b.changed.tv_nsec;
  });
  for (const Ended& e : ended) {
    if (take) take(dir + e.name + "/");
    RemoveFilesIn(e.fd);
    unlinkat(parentFd, e.name.c_str(), AT_REMOVEDIR);
    close(e.fd);
  }
  close(parentFd);
}

void RemoveAbandonedRewrites(std::string_view directory, std::string_view prefix) {
  const std::string dir = WithSlash(std::string(directory));
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const std::string start = "." + std::string(prefix);
  constexpr size_t kUnique = 7;  // "." and the six characters of mkstemp
  for (const std::string& n : NamesIn(fd)) {
    // For prefix NOTE, the name .NOTES.a1B2c3 has 13 characters, more than 5 + 7, and the dot at
    // index 6. The length is tested first, so the index cannot fall below zero.
    if (n.size() <= start.size() + kUnique || n.compare(0, start.size(), start) != 0 ||
        n[n.size() - kUnique] != '.')
      continue;
    struct stat st;
    if (fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == geteuid())
      unlinkat(fd, n.c_str(), 0);
  }
  close(fd);
}

DirectoryLock::DirectoryLock(std::string_view directory) {
  const std::string dir = WithSlash(std::string(directory));
  fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    // A lock held elsewhere or an interrupting signal is worth another try; other errors end the
    // wait at once. The 200 tries with 10 ms pauses make up the two seconds.
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    Pause10Ms();
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace host
