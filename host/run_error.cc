/*
 * Turns errno values into run-time error numbers and builds the exception that carries them. The
 * mapping looks at the path, and at the file system, just for ENOENT.
 */
#include "host/run_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace host {

RunError::RunError(int number, std::string detail)
    : number_(number), detail_(std::move(detail)) {
  // Composed once, so what() can return a pointer into the object; it reads detail_ because the
  // parameter has been moved from.
  text_ = "run-time error " + std::to_string(number_);
  if (!detail_.empty()) text_ += ": " + detail_;
}

static bool ParentDirectoryMissing(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // "BOOK" or "/BOOK" has the working directory or the root as its parent, which is taken to
  // exist.
  if (slash == std::string::npos || slash == 0) return false;
  struct stat st;
  // A failing stat counts as missing, whatever its cause.
  return stat(path.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

int RunErrorNumberFromErrno(int e, const std::string& path) {
  switch (e) {
    case ENOENT: return ParentDirectoryMissing(path) ? err::kPathNotFound : err::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case EIO: return err::kDeviceIoError;
    case EMFILE:
    case ENFILE: return err::kTooManyFiles;
    case ENAMETOOLONG: return err::kBadFileName;
    case EISDIR: return err::kPathFileAccessError;
    case ENOTDIR: return err::kPathNotFound;
    case EEXIST: return err::kFileAlreadyExists;
    case ENOMEM: return err::kOutOfMemory;
    case ENXIO:
    case ENODEV: return err::kDeviceUnavailable;
    case EPIPE: return err::kDeviceFault;
    default: return err::kDeviceIoError;
  }
}

void ThrowFromErrno(int e, const std::string& path) {
  throw RunError(RunErrorNumberFromErrno(e, path), path);
}

}  // namespace host
