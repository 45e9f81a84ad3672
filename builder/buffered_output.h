// A text file written in large pieces: the lines are gathered in memory and
// handed to the file 64 KB at a time, so a book of many short lines costs
// few system calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/files.h"

namespace builder {

class BufferedOutput {
 public:
  explicit BufferedOutput(const std::string& name) : file_(name) { buffer_.reserve(kFlushAt + 4096); }
  ~BufferedOutput();  // writes what is left; call Close to see errors
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  void Write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kFlushAt) Flush();
  }
  void WriteLine(std::string_view line) {
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= kFlushAt) Flush();
  }
  void Close();

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  void Flush();
  host::TextOutput file_;
  std::string buffer_;
  bool closed_ = false;
};

}  // namespace builder
