/*
 * Passes gathered text on to file_; the destructor swallows a RunError, since one escaping it
 * would end the program, while Close lets it through.
 */
#include "builder/buffered_output.h"

#include "host/run_error.h"

namespace builder {

BufferedOutput::~BufferedOutput() {
  if (closed_) return;
  try {
    Flush();
  } catch (const host::RunError&) {
  }
}

void BufferedOutput::Flush() {
  if (buffer_.empty()) return;
  file_.Write(buffer_);
  buffer_.clear();
}

void BufferedOutput::Close() {
  if (closed_) return;
  Flush();
  closed_ = true;
  file_.Close();
}

}  // namespace builder
