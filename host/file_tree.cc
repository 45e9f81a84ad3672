#include "host/file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/dos_names.h"
#include "host/files.h"
#include "host/path_text.h"

namespace host {

std::string RealDirectory(std::string_view directory) {
  const std::string real = RealPath(directory.empty() ? std::string_view(".") : directory);
  if (real.empty() || !DirectoryExists(real)) return "";
  return real == "/" ? real : real + "/";
}

std::string RealDirectoryOf(std::string_view fileName) {
  const long slash = LastPathSeparator(fileName);
  if (slash == 0) return RealDirectory("");
  return RealDirectory(ToHostSeparators(fileName.substr(0, static_cast<size_t>(slash))));
}

bool ResolvesInside(std::string_view name, const std::vector<std::string>& trees) {
  return RealPathInside(RealPath(name), trees);
}

bool RealPathInside(std::string_view real, const std::vector<std::string>& trees) {
  if (real.empty()) return false;
  for (const std::string& tree : trees) {
    if (tree.empty()) continue;
    // The tree's own directory counts as inside ("/a/b" for "/a/b/").
    if (real.substr(0, tree.size()) == tree ||
        (real.size() + 1 == tree.size() && tree.substr(0, real.size()) == real))
      return true;
  }
  return false;
}

namespace {

// Directories held open at once; a book spread over more is checked again
// as it goes, rather than running out of descriptors.
constexpr size_t kHeldDirectories = 64;

}  // namespace

TreeFileReader::TreeFileReader(std::vector<std::string> trees, size_t limit)
    : trees_(std::move(trees)), limit_(limit) {}

TreeFileReader::~TreeFileReader() {
  for (const auto& [name, fd] : directories_)
    if (fd >= 0) close(fd);
}

int TreeFileReader::DirectoryNamed(std::string_view directory) {
  // A book's modules mostly share one directory: the last one is asked first.
  if (last_ != directories_.end() && last_->first == directory) return last_->second;
  const std::string name(directory);
  if (auto it = directories_.find(name); it != directories_.end()) {
    last_ = it;
    return it->second;
  }
  if (directories_.size() >= kHeldDirectories) {
    for (const auto& [held, fd] : directories_)
      if (fd >= 0) close(fd);
    directories_.clear();
    last_ = directories_.end();
  }
  int fd = open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    // The directory held is the one whose real path is checked: a link on
    // the way swapped between the two is caught by its identity.
    bool inside = false;
    if (char* real = realpath(name.c_str(), nullptr)) {
      std::string path(real);
      std::free(real);
      struct stat held, named;
      if (path != "/") path += '/';
      inside = fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 &&
               held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
               RealPathInside(path, trees_);
    }
    if (!inside) {
      close(fd);
      fd = -1;
    }
  }
  last_ = directories_.emplace(name, fd).first;
  return fd;
}

TreeFileReader::Outcome TreeFileReader::Read(const std::string& path, std::string& bytes) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return Outcome::kAskByName;
  const char* const file = path.c_str() + slash + 1;
  const std::string_view name(file);
  if (name.empty() || name == "." || name == "..") return Outcome::kAskByName;
  const int directory = DirectoryNamed(std::string_view(path).substr(0, slash + 1));
  if (directory < 0) return Outcome::kAskByName;
  // A link as the file's own name could lead anywhere: it is not followed
  // here (ELOOP), and the full check decides.  Never blocking, never taking
  // a terminal, as the check by name opens a file.
  const int fd =
      openat(directory, file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Outcome::kAskByName;
  Outcome outcome = Outcome::kAskByName;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > limit_) {
      outcome = Outcome::kTooLarge;
    } else {
      // One byte more than the file holds is asked for, so that a read
      // short of the request after every byte has come is its end; a file
      // that grows meanwhile is read on to its end.
      bytes.resize(size + 1);
      size_t have = 0;
      for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        have += static_cast<size_t>(n);
        if (n == 0 || (have >= size && have < bytes.size())) {
          bytes.resize(have);
          outcome = Outcome::kRead;
          break;
        }
      }
    }
  }
  close(fd);
  return outcome;
}

}  // namespace host
