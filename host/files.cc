#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "host/dos_names.h"
#include "host/run_error.h"

namespace host {

namespace {

std::string ExistingOrThrow(std::string_view name) {
  if (auto p = ResolveExisting(name)) return *p;
  std::string path = ToHostSeparators(name);
  if (name.empty() || NamesADrive(name)) throw RunError(err::kBadFileName, path);
  // Tell a missing directory (76) from a missing file (53); a file standing
  // where a directory should be is a missing directory too.
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    auto dir = ResolveExisting(path.substr(0, slash));
    struct stat st;
    if (!dir || stat(dir->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      throw RunError(err::kPathNotFound, path);
  }
  throw RunError(err::kFileNotFound, path);
}

void ThrowIfDirectory(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw RunError(err::kPathFileAccessError, path);
}

// Record numbers are 32-bit, as in BASIC; larger ones would overflow the
// byte offset.
constexpr long long kMaxRecordNumber = 2147483647;

// stdio's own buffer is one disk block (glibc ignores the size asked for
// when it is to allocate the buffer itself); books are written in many short
// lines, so each stream gets 64 KB of its own.  The buffer must outlive the
// stream: members are destroyed after the destructor has closed it.
// A stream of records of half that size or more gets a buffer of exactly
// one record: stdio then moves each whole record straight between the file
// and the caller's storage instead of copying it through its buffer.
std::unique_ptr<char[]> GiveLargeBuffer(std::FILE* file, size_t recordLength = 0) {
  constexpr size_t kSize = 1 << 16;
  const size_t size = recordLength >= kSize / 2 ? recordLength : kSize;
  auto buffer = std::make_unique_for_overwrite<char[]>(size);
  // Refused, stdio keeps its own buffer: slower, never wrong.
  (void)std::setvbuf(file, buffer.get(), _IOFBF, size);
  return buffer;
}

// Whether a file of this kind may be read as the source asks.
bool Accepts(const struct stat& st, Source source) {
  return S_ISREG(st.st_mode) || (source == Source::kFileOrPipe && S_ISFIFO(st.st_mode));
}

// A stream on fd; fd is closed when none can be had.
std::FILE* StreamOn(int fd, const char* mode, const std::string& path) {
  std::FILE* f = fdopen(fd, mode);
  if (!f) {
    int e = errno;
    close(fd);
    ThrowFromErrno(e, path);
  }
  return f;
}

// Opening for reading never waits: a pipe without a writer would block the
// open itself, so the file is opened without blocking and then set back to
// ordinary reads (such a pipe then simply reads as empty).  A file of a kind
// the source refuses is not found; it is looked at before it is opened, so
// that opening a device has no effect, and again once open.  An update open
// ("r+") is of a work file the program has made, and never goes through a
// symbolic link.
int OpenReadingDescriptor(const std::string& path, const char* mode, Source source = Source::kRegularFile) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !Accepts(st, source))
    throw RunError(err::kFileNotFound, path);
  const bool update = mode[1] == '+' || mode[2] == '+';
  int fd = open(path.c_str(), (update ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP && update) throw RunError(err::kPermissionDenied, path);
    ThrowFromErrno(errno, path);
  }
  if (fstat(fd, &st) != 0 || (!S_ISDIR(st.st_mode) && !Accepts(st, source))) {
    close(fd);
    throw RunError(err::kFileNotFound, path);
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenForReading(const std::string& path, const char* mode, Source source = Source::kRegularFile) {
  return StreamOn(OpenReadingDescriptor(path, mode, source), mode, path);
}

// A work file's descriptor: no link is followed, a FIFO is not waited for,
// and only a regular file is taken (with ownOnly, only this user's).  Anything
// else is refused with 70.  flags decide truncation: without O_TRUNC a file
// that is refused is left exactly as it was.
int OpenNoFollow(const std::string& path, int flags, unsigned permissions, bool ownOnly) {
  int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                static_cast<mode_t>(permissions));
  if (fd < 0) {
    if (errno == ELOOP) throw RunError(err::kPermissionDenied, path);
    ThrowFromErrno(errno, path);
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (ownOnly && st.st_uid != geteuid())) {
    close(fd);
    throw RunError(err::kPermissionDenied, path);
  }
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

int OpenOwnFile(const std::string& path, int flags, unsigned permissions) {
  return OpenNoFollow(path, flags, permissions, true);
}

// Refuses to replace anything but this user's own regular file.
void RefuseForeignFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) throw RunError(err::kPermissionDenied, path);
}

// Creating a file, or emptying the one there ("w").  A file that is empty
// already (a temporary just made) is not truncated: some file systems (ext4)
// take a truncated file for one being rewritten in place and write its data
// out at once when it is closed, which costs a book of many files dearly.
std::FILE* OpenForWriting(const std::string& path, const char* mode) {
  int fd = open(path.c_str(), (mode[1] == '+' ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFromErrno(errno, path);
  struct stat st;
  if (fstat(fd, &st) != 0 || (st.st_size != 0 && ftruncate(fd, 0) != 0)) {
    int e = errno ? errno : EIO;
    close(fd);
    ThrowFromErrno(e, path);
  }
  std::FILE* f = StreamOn(fd, mode, path);
  NoteDirectoryEntry(path, true);
  return f;
}

std::FILE* OpenOrThrow(const std::string& path, const char* mode) {
  if (mode[0] == 'r') return OpenForReading(path, mode);
  if (mode[0] == 'w') return OpenForWriting(path, mode);
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f) ThrowFromErrno(errno, path);
  NoteDirectoryEntry(path, true);
  return f;
}

// A work file, created or emptied (or, to append, opened at its end), never
// through a symbolic link and never a device or a FIFO (opening a FIFO to
// write could wait for a reader).
std::FILE* OpenWorkFile(const std::string& path, unsigned permissions, bool append = false) {
  const int fd = OpenNoFollow(path, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), permissions, false);
  std::FILE* f = StreamOn(fd, append ? "ab" : "wb", path);
  NoteDirectoryEntry(path, true);
  return f;
}

// DOS wildcard match of one name component, ignoring ASCII case.  As on DOS,
// a pattern ending in ".*" also matches a name without an extension, so
// "*.*" matches every file.
bool WildcardMatchPlain(std::string_view pattern, std::string_view name);

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (WildcardMatchPlain(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         WildcardMatchPlain(pattern.substr(0, pattern.size() - 2), name);
}

bool WildcardMatchPlain(std::string_view pattern, std::string_view name) {
  auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool CanOpenForReading(std::string_view name, Source source) {
  auto p = ResolveExisting(name);
  if (!p) return false;
  struct stat st;
  if (stat(p->c_str(), &st) != 0 || !Accepts(st, source)) return false;
  int fd = open(p->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool MakeDirectory(std::string_view path, unsigned permissions, bool parents) {
  const std::string p(path);
  if (p.empty()) return false;
  if (!parents) return mkdir(p.c_str(), static_cast<mode_t>(permissions)) == 0;
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '/') continue;
    const std::string part = p.substr(0, i);
    if (mkdir(part.c_str(), static_cast<mode_t>(permissions)) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveEmptyDirectory(std::string_view path) { return rmdir(std::string(path).c_str()) == 0; }

bool DirectoryExists(std::string_view name) {
  auto p = ResolveExisting(name);
  struct stat st;
  return p && stat(p->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long long FileLength(std::string_view name) {
  std::string path = ExistingOrThrow(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) ThrowFromErrno(errno, path);
  return static_cast<long long>(st.st_size);
}

void RemoveFile(std::string_view name) {
  std::string path = ExistingOrThrow(name);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw RunError(err::kPathFileAccessError, path);
  if (unlink(path.c_str()) != 0) ThrowFromErrno(errno, path);
  NoteDirectoryEntry(path, false);
}

bool RemoveHostFile(const std::string& path) {
  if (path.empty() || unlink(path.c_str()) != 0) return false;
  NoteDirectoryEntry(path, false);
  return true;
}

void RenameFile(std::string_view from, std::string_view to) {
  std::string source = ExistingOrThrow(from);
  ThrowIfDirectory(source);
  std::string target = ResolveForCreate(to);
  if (std::rename(source.c_str(), target.c_str()) != 0) ThrowFromErrno(errno, target);
  NoteDirectoryEntry(source, false);
  NoteDirectoryEntry(target, true);
}

bool ReplaceFile(const std::string& from, std::string_view to) {
  std::string target = ResolveForCreate(to);
  // Only a regular file is exchanged: a directory under the name must stop
  // the rename, not be moved aside.
  if (IsRegularFileAt(target) &&
      renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // Both names stand as they stood: the resolver's listing holds, and
    // the directory's new time is taken in when the old file is removed.
    return true;
  }
  RenameFile(from, to);
  return false;
}

bool IsRegularFileAt(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
// The pattern of a temporary file's name beside target, ending in XXXXXX.
std::string TemporaryPattern(const std::string& target) {
  size_t slash = target.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // A dot in front keeps the half-written file out of DOS-style listings
  // (*.ZDX, *.TMP) of the directory.
  return dir + "." + base + ".XXXXXX";
}
}  // namespace

std::string TemporaryNameBeside(const std::string& target) {
  static std::mutex lock;
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = TemporaryPattern(target);
  std::lock_guard<std::mutex> guard(lock);
  for (size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

std::string CreateTemporaryBeside(std::string_view name, unsigned permissions) {
  std::string target = ResolveForCreate(name);
  std::string pattern = TemporaryPattern(target);
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) ThrowFromErrno(errno, target);
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, static_cast<mode_t>(permissions) & ~mask);
  close(fd);
  NoteDirectoryEntry(buf.data(), true);
  return std::string(buf.data());
}

int WriteDescriptor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int MakeNewFileAt(const std::string& path, unsigned permissions, std::string_view bytes, int sourceFd) {
  int fd = -1, failure = 0;
  // Made and noted as one step, from whichever thread: the program trusts
  // its listing of the directory while the change is under way.
  ChangeDirectoryEntry(path, true, [&] {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
    if (fd < 0) failure = errno;
    return fd >= 0;
  });
  if (fd < 0) return failure;
  if (sourceFd < 0) {
    failure = WriteDescriptor(fd, bytes);
  } else {
    failure = CopyDescriptor(sourceFd, fd);
    if (failure == 0) TakeExecuteBits(sourceFd, fd);
  }
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) ChangeDirectoryEntry(path, false, [&] { return unlink(path.c_str()) == 0; });
  return failure;
}

std::optional<std::string> CreateNewFile(std::string_view name, unsigned permissions, std::string_view bytes) {
  std::string path = ResolveForCreate(name);
  const int failure = MakeNewFileAt(path, permissions, bytes);
  if (failure == EEXIST) {
    ThrowIfDirectory(path);
    return std::nullopt;
  }
  if (failure != 0) ThrowFromErrno(failure, path);
  return path;
}

std::vector<std::string> ListMatchingFiles(std::string_view pattern) {
  std::string p = ToHostSeparators(pattern);
  size_t slash = p.find_last_of('/');
  std::string dirPart = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
  std::string filePart = slash == std::string::npos ? p : p.substr(slash + 1);
  std::vector<std::string> out;
  if (filePart.empty() || NamesADrive(pattern)) return out;
  std::string dir = dirPart.empty() ? std::string(".") : dirPart;
  if (!dirPart.empty()) {
    auto resolved = ResolveExisting(dirPart);
    if (!resolved) return out;
    dir = *resolved;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!WildcardMatch(filePart, n)) continue;
    struct stat st;
    std::string full = (dir.back() == '/' ? dir : dir + "/") + n;
    if (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    out.push_back(dirPart + n);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

bool IsSameFile(std::string_view a, std::string_view b) {
  auto pa = ResolveExisting(a), pb = ResolveExisting(b);
  if (!pa || !pb) return false;
  struct stat sa, sb;
  if (stat(pa->c_str(), &sa) != 0 || stat(pb->c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ResolvedFileIdentity(std::string_view name, unsigned long long& device, unsigned long long& inode) {
  auto p = ResolveExisting(name);
  struct stat st;
  if (!p || stat(p->c_str(), &st) != 0) return false;
  device = static_cast<unsigned long long>(st.st_dev);
  inode = static_cast<unsigned long long>(st.st_ino);
  return true;
}

unsigned PermissionsOf(std::string_view name, unsigned fallback) {
  auto p = ResolveExisting(name);
  struct stat st;
  if (!p || stat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fallback;
  return static_cast<unsigned>(st.st_mode & 0777);
}

bool IsOwnRegularFile(std::string_view name) {
  auto p = ResolveExisting(name);
  struct stat st;
  return p && lstat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

bool HaveSameContent(std::string_view a, std::string_view b) {
  auto pa = ResolveExisting(a), pb = ResolveExisting(b);
  if (!pa || !pb) return false;
  struct stat sa, sb;
  if (lstat(pa->c_str(), &sa) != 0 || lstat(pb->c_str(), &sb) != 0) return false;
  if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size ||
      (sa.st_mode & 07777) != (sb.st_mode & 07777))
    return false;
  int fa = open(pa->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  int fb = fa < 0 ? -1 : open(pb->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  bool same = fa >= 0 && fb >= 0;
  constexpr size_t kChunk = 1 << 16;
  std::vector<char> ba(kChunk), bb(kChunk);
  while (same) {
    ssize_t na = read(fa, ba.data(), kChunk);
    if (na <= 0) {
      same = na == 0 && read(fb, bb.data(), 1) == 0;
      break;
    }
    size_t got = 0;
    while (got < static_cast<size_t>(na)) {
      ssize_t nb = read(fb, bb.data() + got, static_cast<size_t>(na) - got);
      if (nb <= 0) break;
      got += static_cast<size_t>(nb);
    }
    same = got == static_cast<size_t>(na) && std::memcmp(ba.data(), bb.data(), got) == 0;
  }
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return same;
}

bool FileHolds(std::string_view name, std::string_view bytes, unsigned permissions) {
  auto p = ResolveExisting(name);
  if (!p) return false;
  struct stat st;
  if (lstat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) != bytes.size())
    return false;
  const mode_t mask = umask(0);
  umask(mask);
  if ((st.st_mode & 07777) != (static_cast<mode_t>(permissions) & ~mask & 07777)) return false;
  int fd = open(p->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  constexpr size_t kChunk = 1 << 16;
  std::vector<char> buffer(kChunk);
  size_t at = 0;
  bool same = true;
  while (same && at < bytes.size()) {
    ssize_t n = read(fd, buffer.data(), std::min(kChunk, bytes.size() - at));
    if (n <= 0) {
      same = false;
      break;
    }
    same = std::memcmp(buffer.data(), bytes.data() + at, static_cast<size_t>(n)) == 0;
    at += static_cast<size_t>(n);
  }
  // Nothing may follow: the file could have grown since it was looked at.
  char extra;
  if (same) same = read(fd, &extra, 1) == 0;
  close(fd);
  return same;
}

std::string NonRegularKind(std::string_view name) {
  auto p = ResolveExisting(name);
  struct stat st;
  if (!p || lstat(p->c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

bool IsSymbolicLink(std::string_view name) {
  auto p = ResolveExisting(name);
  struct stat st;
  return p && lstat(p->c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsExecutableFile(std::string_view name) {
  auto p = ResolveExisting(name);
  struct stat st;
  return p && stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p->c_str(), X_OK) == 0;
}

std::string RealPath(std::string_view name) {
  auto p = ResolveExisting(name);
  if (!p) return "";
  char* real = realpath(p->c_str(), nullptr);
  if (!real) return "";
  std::string path(real);
  std::free(real);
  return path;
}

std::string ReadFileBytes(std::string_view name) {
  std::string path = ExistingOrThrow(name);
  ThrowIfDirectory(path);
  std::FILE* f = OpenOrThrow(path, "rb");
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool failed = std::ferror(f);
  int e = errno;
  (void)std::fclose(f);  // every byte is read: closing can lose nothing
  if (failed) ThrowFromErrno(e, path);
  return data;
}

int CopyDescriptor(int from, int to) {
  bool inKernel = true;
  for (;;) {
    if (inKernel) {
      ssize_t n = copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
        return errno;
      inKernel = false;  // across file systems, or not for these files
    }
    char buffer[1 << 16];
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (int failure = WriteDescriptor(to, std::string_view(buffer, static_cast<size_t>(n)))) return failure;
  }
}

void TakeExecuteBits(int from, int to) {
  struct stat source, made;
  if (fstat(from, &source) == 0 && fstat(to, &made) == 0)
    fchmod(to, (made.st_mode & 07777 & ~0111u) | (source.st_mode & 0111));
}

void CopyFileBytes(std::string_view source, std::string_view target) {
  std::string from = ExistingOrThrow(source);
  ThrowIfDirectory(from);
  std::string to = ResolveForCreate(target);
  const int in = OpenReadingDescriptor(from, "rb");
  std::FILE* out = nullptr;
  try {
    out = OpenForWriting(to, "wb");
  } catch (const RunError&) {
    close(in);
    throw;
  }
  int failure = CopyDescriptor(in, fileno(out));
  if (failure == 0) TakeExecuteBits(in, fileno(out));
  close(in);
  if (std::fclose(out) != 0 && failure == 0) failure = errno ? errno : EIO;
  if (failure) ThrowFromErrno(failure, to);
}

int OpenForCopying(std::string_view source, std::string& path) {
  path = ExistingOrThrow(source);
  ThrowIfDirectory(path);
  return OpenReadingDescriptor(path, "rb");
}

// ---- TextInput -------------------------------------------------------------

TextInput::TextInput(std::string_view name, Access access) : TextInput(name, Source::kRegularFile, access) {}

TextInput::TextInput(std::string_view name, Source source, Access access) : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  name_ = ExistingOrThrow(name);
  ThrowIfDirectory(name_);
  if (access == Access::kOwnFile)
    file_ = StreamOn(OpenOwnFile(name_, O_RDONLY, 0), "rb", name_);
  else
    file_ = OpenForReading(name_, "rb", source);
}

TextInput::~TextInput() { Close(); }

void TextInput::Close() {
  if (file_) (void)std::fclose(file_);  // a file only read: closing can lose nothing
  file_ = nullptr;
}

bool TextInput::Fill() {
  if (ended_ || !file_) return false;
  len_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
  pos_ = 0;
  if (len_ == 0) {
    if (std::ferror(file_)) ThrowFromErrno(errno ? errno : EIO, name_);
    ended_ = true;
    return false;
  }
  return true;
}

int TextInput::Peek() {
  if (pos_ >= len_ && !Fill()) return -1;
  unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
  if (c == 0x1A) {
    ended_ = true;
    len_ = pos_;
    return -1;
  }
  return c;
}

int TextInput::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

bool TextInput::AtEnd() { return Peek() < 0; }

bool TextInput::ReadLine(std::string& line, size_t bound) {
  line.clear();
  if (Peek() < 0) return false;
  for (;;) {
    // Take the run of ordinary bytes in one step; what lies beyond the
    // bound is passed over.
    if (pos_ >= len_ && !Fill()) return true;
    const char* start = buffer_.get() + pos_;
    const char* end = buffer_.get() + len_;
    const char* p = start;
    while (p < end && *p != '\r' && *p != '\n' && *p != 0x1A) ++p;
    const size_t run = static_cast<size_t>(p - start);
    if (line.size() < bound) line.append(start, std::min(run, bound - line.size()));
    pos_ += run;
    if (p == end) continue;
    int c = Get();
    if (c < 0) return true;  // 0x1A
    if (c == '\r' && Peek() == '\n') Get();
    return true;
  }
}

std::string TextInput::LineInput() {
  std::string line;
  if (!ReadLine(line)) throw RunError(err::kInputPastEnd, name_);
  return line;
}

// ---- TextOutput ------------------------------------------------------------

TextOutput::TextOutput(std::string_view name, Mode mode, unsigned permissions, Access access) {
  name_ = ResolveForCreate(name);
  if (mode == Mode::kReplace) {
    if (access == Access::kOwnFile) RefuseForeignFile(name_);
    temporary_ = CreateTemporaryBeside(name_, permissions);
    file_ = std::fopen(temporary_.c_str(), "r+b");
    if (!file_) {
      int e = errno;
      unlink(temporary_.c_str());
      ThrowFromErrno(e, name_);
    }
  } else if (access == Access::kOwnFile) {
    const bool append = mode == Mode::kAppend;
    int fd = OpenOwnFile(name_, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), permissions);
    struct stat st;
    if (append && fstat(fd, &st) == 0) takeBackTo_ = static_cast<long long>(st.st_size);
    if (!append && ftruncate(fd, 0) != 0) {
      int e = errno;
      close(fd);
      ThrowFromErrno(e, name_);
    }
    file_ = StreamOn(fd, append ? "ab" : "wb", name_);
    NoteDirectoryEntry(name_, true);
  } else if (mode == Mode::kWork || mode == Mode::kAppend) {
    file_ = OpenWorkFile(name_, permissions, mode == Mode::kAppend);
  } else {
    file_ = OpenOrThrow(name_, "wb");
  }
  buffer_ = GiveLargeBuffer(file_);
}

namespace {

// Closes an appending stream whose text must not stay when it fails: what
// stdio still holds is given its chance, and on failure the file is cut back
// to its old length (the duplicate descriptor outlives the stream for that).
// Whoever appends to such a file holds its lock, or has the file to itself.
int CloseTakingBackOnFailure(std::FILE* f, long long length, bool failed) {
  int keep = dup(fileno(f));
  int e = 0;
  if (std::fclose(f) != 0) e = errno ? errno : EIO;
  if ((failed || e != 0) && keep >= 0) {
    if (ftruncate(keep, static_cast<off_t>(length)) != 0 && e == 0) e = errno;
  }
  if (keep >= 0) close(keep);
  return e;
}

}  // namespace

TextOutput::~TextOutput() {
  if (file_ && takeBackTo_ >= 0)
    CloseTakingBackOnFailure(file_, takeBackTo_, true);
  else if (file_)
    (void)std::fclose(file_);  // without Close(): nobody is left to be told
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void TextOutput::Write(std::string_view bytes) {
  if (!file_) throw RunError(err::kBadFileMode, name_);
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    ThrowFromErrno(errno ? errno : EIO, name_);
}

void TextOutput::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void TextOutput::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (takeBackTo_ >= 0) {
    if (int e = CloseTakingBackOnFailure(f, takeBackTo_, false); e != 0) ThrowFromErrno(e, name_);
    return;
  }
  if (temporary_.empty()) {
    if (std::fclose(f) != 0) ThrowFromErrno(errno ? errno : EIO, name_);
    return;
  }
  // The new text must be on the disk before it takes the old one's name, or
  // a crash right after the rename could leave neither.
  int e = 0;
  if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) e = errno ? errno : EIO;
  if (std::fclose(f) != 0 && e == 0) e = errno ? errno : EIO;
  if (e == 0 && std::rename(temporary_.c_str(), name_.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(temporary_.c_str());
    temporary_.clear();
    ThrowFromErrno(e, name_);
  }
  temporary_.clear();
  NoteDirectoryEntry(name_, true);
}

// ---- RecordFile ------------------------------------------------------------

RecordFile::RecordFile(std::string_view name, size_t recordLength, Mode mode)
    : length_(recordLength) {
  if (length_ == 0) throw RunError(err::kBadRecordNumber, std::string(name));
  switch (mode) {
    case Mode::kRead:
      name_ = ExistingOrThrow(name);
      ThrowIfDirectory(name_);
      file_ = OpenOrThrow(name_, "rb");
      break;
    case Mode::kReadWrite:
      if (auto p = ResolveExisting(name)) {
        name_ = *p;
        ThrowIfDirectory(name_);
        file_ = OpenOrThrow(name_, "r+b");
      } else {
        name_ = ResolveForCreate(name);
        file_ = OpenOrThrow(name_, "w+b");
      }
      break;
    case Mode::kCreate:
      name_ = ResolveForCreate(name);
      file_ = OpenOrThrow(name_, "w+b");
      break;
  }
  buffer_ = GiveLargeBuffer(file_, length_);
}

RecordFile::~RecordFile() {
  if (file_) (void)std::fclose(file_);  // without Close(): nobody is left to be told
}

long long RecordFile::ByteLength() {
  if (!file_) throw RunError(err::kBadFileMode, name_);
  // The records still in the buffer are part of the length; one that cannot
  // be written is the caller's failure now, not a short length.
  if (std::fflush(file_) != 0) ThrowFromErrno(errno ? errno : EIO, name_);
  struct stat st;
  if (fstat(fileno(file_), &st) != 0) ThrowFromErrno(errno, name_);
  return static_cast<long long>(st.st_size);
}

std::string RecordFile::Read(long long n) {
  std::string rec;
  Read(n, rec);
  return rec;
}

void RecordFile::Read(long long n, std::string& rec) {
  if (!file_) throw RunError(err::kBadFileMode, name_);
  if (n < 1 || n > kMaxRecordNumber) throw RunError(err::kBadRecordNumber, name_);
  long long offset = (n - 1) * static_cast<long long>(length_);
  if (position_ != offset || writing_) {
    if (fseeko(file_, offset, SEEK_SET) != 0) ThrowFromErrno(errno, name_);
    writing_ = false;
  }
  // Storage of the right size is overwritten as it stands: zero-filling a
  // block of records only for the read to replace every byte costs as much
  // as the read.
  rec.resize(length_);
  size_t got = std::fread(rec.data(), 1, length_, file_);
  if (got < length_) {
    std::fill(rec.begin() + static_cast<std::ptrdiff_t>(got), rec.end(), '\0');
    if (std::ferror(file_)) ThrowFromErrno(errno ? errno : EIO, name_);
    std::clearerr(file_);
    position_ = -1;
  } else {
    position_ = offset + static_cast<long long>(length_);
  }
}

void RecordFile::Write(long long n, std::string_view record) {
  if (!file_) throw RunError(err::kBadFileMode, name_);
  if (n < 1 || n > kMaxRecordNumber) throw RunError(err::kBadRecordNumber, name_);
  long long offset = (n - 1) * static_cast<long long>(length_);
  if (position_ != offset || !writing_) {
    if (fseeko(file_, offset, SEEK_SET) != 0) ThrowFromErrno(errno, name_);
    writing_ = true;
  }
  // A record of the full length (the usual case) is written as it stands;
  // only a short one is copied to be padded.
  std::string padded;
  std::string_view rec = record.substr(0, length_);
  if (rec.size() < length_) {
    padded.assign(rec);
    padded.resize(length_, '\0');
    rec = padded;
  }
  if (std::fwrite(rec.data(), 1, length_, file_) != length_) ThrowFromErrno(errno ? errno : EIO, name_);
  position_ = offset + static_cast<long long>(length_);
}

void RecordFile::Flush() {
  if (file_ && std::fflush(file_) != 0) ThrowFromErrno(errno ? errno : EIO, name_);
}

void RecordFile::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) ThrowFromErrno(errno ? errno : EIO, name_);
}

}  // namespace host
