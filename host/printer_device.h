// The printer device: where printed bytes go on the host.
//
// The destination is a text (normally the environment variable ZDT_PRINTER):
//   - "|command": each job is piped to one run of the command through
//     /bin/sh -c, started by the kit's child runner (the user's own command
//     line: running it as a shell would is the job).  The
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
// Waiting.  No call blocks the program for the device: the device is
// written without blocking, and when it takes no more bytes for now (a
// command that reads slowly, a busy device) or a command is still working
// at EndJob, the device waits in steps of about 50 ms and calls the wait
// hook between them, so the caller can keep its screen and its Cancel
// button alive.  A hook that returns true cancels the job.  A file or device
// that nobody reads (a FIFO without a reader) fails at once rather than
// hanging.
//
// Cancelling.  CancelJob, or the hook, ends the job at once: the command
// gets end of input, and one that has not exited within about a second is
// terminated (its whole process group: SIGTERM, then SIGKILL).  Later writes
// of the job send nothing; Cancelled() tells the job's end apart from a
// failure until the next job starts.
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

#include <functional>
#include <string>
#include <string_view>

#include "host/child_process.h"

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
  // Where the jobs begun from now on go (empty: the default).
  void SetDestination(std::string destination) {
    destination_ = destination.empty() ? std::string(kDefaultDestination) : std::move(destination);
  }
  bool IsCommand() const;

  void SetWidth(int width);
  int Width() const { return width_; }

  // Each returns true when the bytes were handed to the device, false when
  // the job has failed (now or earlier in the same job).
  bool WriteText(std::string_view bytes);  // counted and continued at the width
  bool WriteRaw(std::string_view bytes);   // never broken, takes no column
  bool WriteLineEnd();                     // CR LF

  // Called while the device waits (see above); true cancels the job.  An
  // empty hook waits without one.
  void SetWaitHook(std::function<bool()> hook) { waitHook_ = std::move(hook); }

  // Delivers the job: true when every byte of it was delivered (a command
  // also finished with exit status 0), or when no job was open; false for
  // a failed or cancelled job.  Afterwards the next byte starts a new job.
  bool EndJob();
  // Ends the open job as cancelled (see above); nothing when none is open.
  void CancelJob();
  // The job open now, or the last one ended, was cancelled.
  bool Cancelled() const { return cancelled_; }

  bool JobOpen() const { return fd_ >= 0 || failed_; }
  bool JobFailed() const { return failed_; }
  // What went wrong in the last failed job, for logs and tests; "" if none.
  const std::string& FailureDetail() const { return failure_; }

 private:
  bool Open();
  bool Send(std::string_view bytes);
  bool WaitWritable();
  bool AskToCancel();
  void Fail(const std::string& why);
  bool FinishCommand();
  void EndCommand();
  void CloseDevice();
  void Reset();

  std::string destination_;
  int width_ = kDefaultWidth;
  int column_ = 0;
  int fd_ = -1;
  ChildProcess command_;
  bool failed_ = false;
  bool cancelled_ = false;
  std::string failure_;
  std::function<bool()> waitHook_;
  long lastHookMs_ = 0;
};

}  // namespace host
