// The printer device: where printed bytes go on the host.
//
// The destination is a text (normally the environment variable ZDT_PRINTER):
//   - "|command": each job is piped to one run of the command through
//     /bin/sh -c (the user's own setting: running it is the job).  The
//     command's output is discarded, so it cannot spoil the reader's screen;
//     a non-zero exit, a death by signal or a broken pipe is a printer error.
//   - anything else: a file or device path, resolved as every other name;
//     each job is appended to it.
//   - empty: the default "|lp", the system's print spooler.
//
// A job is one delivery.  It opens on its first byte (so a job that sends
// nothing runs no command and touches no file) and is delivered by EndJob,
// which the printing code calls once at the end of every print, whether it
// succeeded, failed or was cancelled; the destructor ends an open job too.
// For a command, EndJob closes its input and waits for it to finish.
//
// Failure.  Whatever keeps the bytes from being delivered (the file cannot be
// opened or written, the command cannot start, exits non-zero, or stops
// reading) fails the job.  A failed job stays failed until EndJob: every
// later write returns false at once and sends nothing, since the rest of a
// job that lost bytes could only spoil the page.  No call throws, and
// SIGPIPE is held off only around the device's own writes.
//
// Line width.  Like DOS's WIDTH "LPT1:", n, the device continues text that
// would run past the width on a new line: before a text byte that would stand
// in column width + 1 it sends CR LF.  A line of exactly width bytes is not
// followed by an empty one.  Only bytes sent with WriteText count; bytes sent
// with WriteRaw (printer escape sequences, PostScript program text) are never
// broken and take no column; a CR or LF in either resets the column.  A width
// of 0 or 255 (BASIC's "infinite") never breaks.  The default is 80.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace host {

class PrinterDevice {
 public:
  static constexpr const char* kDefaultDestination = "|lp";
  static constexpr int kDefaultWidth = 80;

  explicit PrinterDevice(std::string destination = kDefaultDestination);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // ZDT_PRINTER, or the default when it is unset or empty.
  static std::string DestinationFromEnvironment();

  const std::string& Destination() const { return destination_; }
  bool IsCommand() const;

  void SetWidth(int width);
  int Width() const { return width_; }

  // Each returns true when the bytes were handed to the device, false when
  // the job has failed (now or earlier in the same job).
  bool WriteText(std::string_view bytes);  // counted and continued at the width
  bool WriteRaw(std::string_view bytes);   // never broken, takes no column
  bool WriteLineEnd();                     // CR LF

  // Delivers the job: true when every byte of it was delivered (a command
  // also finished with exit status 0), or when no job was open.  Afterwards
  // the next byte starts a new job.
  bool EndJob();

  bool JobOpen() const { return fd_ >= 0 || failed_; }
  bool JobFailed() const { return failed_; }
  // What went wrong in the last failed job, for logs and tests; "" if none.
  const std::string& FailureDetail() const { return failure_; }

 private:
  bool Open();
  bool Send(std::string_view bytes);
  void Fail(const std::string& why);
  bool FinishCommand();

  std::string destination_;
  int width_ = kDefaultWidth;
  int column_ = 0;
  int fd_ = -1;
  pid_t child_ = -1;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace host
