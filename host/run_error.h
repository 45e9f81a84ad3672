// The run-time error type.  Every failing file, device or memory operation
// throws one, carrying the error number of the programs' error tables; the
// programs' top-level handlers show it as their critical-error screens, and
// guarded operations catch it and set their error flag.
#pragma once

#include <exception>
#include <string>

namespace host {

namespace err {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kOutOfStringSpace = 14;
constexpr int kBadFileNameOrNumber = 52;
constexpr int kBadFileMode = 54;
constexpr int kFileNotFound = 53;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIoError = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

class RunError : public std::exception {
 public:
  explicit RunError(int number, std::string detail = {});
  int Number() const { return number_; }
  // What failed, for logs and tests (a path, an operation); never shown in
  // place of the program's own message.
  const std::string& Detail() const { return detail_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  int number_;
  std::string detail_;
  std::string text_;
};

// The error number for an errno value.  ENOENT gives 76 instead of 53 when a
// directory on the way to path is missing.
int RunErrorNumberFromErrno(int errnoValue, const std::string& path);
[[noreturn]] void ThrowFromErrno(int errnoValue, const std::string& path);

}  // namespace host
