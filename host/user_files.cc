/*
 * Prepares a user's file name and text for saving, and saves them. ExpandHome and ToLocaleEncoding
 * convert the name and the text; WriteUserFile calls neither, so a caller that wants them applies
 * them first. WriteUserFile finds the real target with LinkTargetOf, then either writes straight
 * into a device or FIFO, or fills a temporary file beside the target and renames it over it. Its
 * failures are thrown, while ToLocaleEncoding falls back to the UTF-8 text when no converter
 * opens.
 */
#include "host/user_files.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/files.h"
#include "host/run_error.h"

namespace host {

namespace {

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return {};
}

// Dashes and underscores are dropped and letters capitalised before comparing: "utf-8" becomes
// "UTF8", and "ANSI_X3.4-1968" becomes "ANSIX3.41968". An empty codeset counts as ASCII.
bool IsUtf8OrAscii(std::string_view codeset) {
  std::string upper;
  for (char c : codeset)
    if (c != '-' && c != '_') upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper.empty() || upper == "UTF8" || upper == "ANSIX3.41968" || upper == "ASCII" ||
         upper == "USASCII";
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

unsigned NewFilePermissions() {
  // umask can be read only by setting it, so the second call puts the old value back. A mask of
  // 022 gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

std::string ExpandHome(std::string_view name) {
  if (name == "~" || name.substr(0, 2) == "~/") {
    const std::string home = HomeDirectory();
    if (!home.empty()) return home + std::string(name.substr(1));
  }
  return std::string(name);
}

std::string ToLocaleEncoding(std::string_view utf8) {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || IsUtf8OrAscii(codeset)) return std::string(utf8);
  const std::string to = std::string(codeset) + "//TRANSLIT";
  iconv_t cd = iconv_open(to.c_str(), "UTF-8");
  // iconv_open's failure value is (iconv_t)-1.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);  // NOLINT(performance-no-int-to-ptr)
  std::string out;
  std::vector<char> buffer(4096);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  while (inLeft > 0) {
    char* put = buffer.data();
    size_t room = buffer.size();
    const size_t r = iconv(cd, &in, &inLeft, &put, &room);
    out.append(buffer.data(), buffer.size() - room);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // A character the set has no form for, even transliterated (or a
      // malformed one): a question mark, and on after it.
      out += '?';
      // Continuation bytes (10xxxxxx) go with their lead byte: for E2 82 AC skip grows to 3,
      // giving one "?" instead of three.
      size_t skip = 1;
      while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
      in += skip;
      inLeft -= skip;
    }
  }
  char* put = buffer.data();
  size_t room = buffer.size();
  // Null input makes iconv write the bytes that return a stateful encoding to its initial shift
  // state.
  iconv(cd, nullptr, nullptr, &put, &room);
  out.append(buffer.data(), buffer.size() - room);
  iconv_close(cd);
  return out;
}

bool UserFileExists(std::string_view name) {
  struct stat st {};
  return stat(std::string(name).c_str(), &st) == 0;
}

std::string LinkTargetOf(std::string_view name) {
  std::string path(name);
  // As many steps as the system allows before it calls a chain a loop.
  for (int step = 0; step < 40; ++step) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // One byte more than the reported length, so a result that fills the buffer is recognised as
    // possibly cut short.
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;
    std::string next(target.data(), static_cast<size_t>(n));
    // A relative target counts from the link's own directory: /t/d/b leading to "real" gives
    // /t/d/real.
    path = next[0] == '/' ? next : DirectoryOf(path) + next;
  }
  return std::string(name);
}

void WriteUserFile(std::string_view name, std::string_view bytes) {
  const std::string target = LinkTargetOf(name);
  struct stat st {};
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw RunError(err::kPathFileAccessError, target);
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a FIFO takes the text as it comes; nothing to replace.
    const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ThrowFromErrno(errno, target);
    const int e = WriteDescriptor(fd, bytes);
    close(fd);
    if (e != 0) ThrowFromErrno(e, target);
    return;
  }
  const unsigned permissions = exists ? (st.st_mode & 07777) : NewFilePermissions();
  // The same directory keeps the rename within one file system, where it replaces the target in
  // one step.
  std::string temporary = DirectoryOf(target) + ".zdt-save-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) ThrowFromErrno(errno, target);
  // mkstemp creates the file with mode 0600, and fchmod does not apply the umask, hence the
  // computed bits. From here e keeps the first error, which skips the later steps except close.
  int e = fchmod(fd, permissions) == 0 ? 0 : errno;
  if (e == 0) e = WriteDescriptor(fd, bytes);
  if (e == 0 && fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && rename(temporary.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(temporary.c_str());
    ThrowFromErrno(e, target);
  }
}

}  // namespace host
