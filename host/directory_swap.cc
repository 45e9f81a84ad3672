#include "host/directory_swap.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "host/run_error.h"

namespace host {

namespace {

constexpr int kMostLinksFollowed = 40;

std::string DirectoryPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// Removes what is inside the directory open at fd; true when all of it went.
// Depth first without recursion: a tree as deep as the file system allows
// takes one open directory and its list of names for each level, and none
// of the stack.
bool EmptyDirectoryAt(int fd) {
  struct Level {
    DIR* dir;
    std::vector<std::string> names;
    size_t next = 0;
    bool all = true;
  };
  std::vector<Level> levels;
  // The directory open at at as the deepest level; false when it cannot be read.
  auto enter = [&levels](int at) {
    DIR* dir = fdopendir(at);
    if (dir == nullptr) {
      close(at);
      return false;
    }
    Level level{dir, {}};
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") level.names.push_back(name);
    }
    levels.push_back(std::move(level));
    return true;
  };
  if (!enter(fd)) return false;
  for (;;) {
    Level& level = levels.back();
    if (level.next == level.names.size()) {
      // This one is done: it goes from its parent when all of it went.
      closedir(level.dir);
      const bool all = level.all;
      levels.pop_back();
      if (levels.empty()) return all;
      Level& parent = levels.back();
      if (!all || unlinkat(dirfd(parent.dir), parent.names[parent.next - 1].c_str(), AT_REMOVEDIR) != 0)
        parent.all = false;
      continue;
    }
    const std::string& name = level.names[level.next++];
    struct stat st {};
    if (fstatat(dirfd(level.dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const int sub = openat(dirfd(level.dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // (A level entered moves the levels: level is not to be used after.)
      if (sub < 0 || !enter(sub)) levels.back().all = false;
    } else if (unlinkat(dirfd(level.dir), name.c_str(), 0) != 0) {
      level.all = false;
    }
  }
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, true};
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

bool IsRealDirectory(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FollowFinalLinks(const std::string& path) {
  std::string now = path;
  while (now.size() > 1 && now.back() == '/') now.pop_back();
  for (int i = 0; i < kMostLinksFollowed; ++i) {
    struct stat st {};
    if (lstat(now.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(now.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
    target.resize(static_cast<size_t>(n));
    now = target[0] == '/' ? target : DirectoryPart(now) + target;
    while (now.size() > 1 && now.back() == '/') now.pop_back();
  }
  return now;
}

bool ExchangePaths(const std::string& a, const std::string& b) {
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
  // The file system (or an old kernel) has no exchange.
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
  ThrowFromErrno(errno, b);
}

void RenamePath(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) ThrowFromErrno(errno, to);
}

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void CopyPermissionBits(const std::string& from, const std::string& to) {
  struct stat st {};
  if (stat(from.c_str(), &st) == 0) (void)chmod(to.c_str(), st.st_mode & 07777);
}

bool RemoveTree(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  EmptyDirectoryAt(fd);
  return rmdir(path.c_str()) == 0;
}

bool HeldMarker::Create(const std::string& path, const std::string& text) {
  Release();
  // Not O_CLOEXEC: see the class.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  // Another run that found the marker before its lock was taken may hold it
  // now: then the directory is that run's.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  if (!Append(text)) {
    const int error = errno != 0 ? errno : EIO;
    (void)unlink(path.c_str());
    Release();
    errno = error;
    return false;
  }
  return true;
}

HeldMarker::Take HeldMarker::TakeOver(const std::string& path) {
  Release();
  const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_APPEND);
  if (fd < 0) return Take::kMissing;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Take::kMissing;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return Take::kHeldByAnother;
  }
  fd_ = fd;
  return Take::kTaken;
}

bool HeldMarker::Append(const std::string& text) {
  if (fd_ < 0) return false;
  if (lseek(fd_, 0, SEEK_END) < 0) return false;
  // One write: a run killed now leaves all of the text or none of it.
  errno = 0;
  if (write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    if (errno == 0) errno = ENOSPC;  // a short write: the disk is full
    return false;
  }
  return fsync(fd_) == 0;
}

std::string HeldMarker::Text() const {
  std::string text;
  if (fd_ < 0) return text;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

void HeldMarker::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace host
