// One file of the book as the builder writes it: its bytes are gathered
// while a phase writes them and handed over whole when it is closed, so that
// a file a rebuild leaves as it was is compared with the old one and never
// written again.
#pragma once

#include <string>
#include <string_view>

#include "builder/output_files.h"

namespace builder {

class BookFile {
 public:
  // staged: the file is made (or its temporary beside it) at once, so that a
  // destination that cannot take it shows now; otherwise only when it is
  // closed, and not at all when the old file holds the same bytes.
  enum class When { kNow, kAtClose };
  BookFile(OutputFiles& output, std::string name, When when = When::kAtClose);
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  // Room for this many bytes ahead, so that a file written line by line is
  // not copied each time its storage grows.
  void Reserve(size_t bytes) { bytes_.reserve(bytes); }
  size_t Size() const { return bytes_.size(); }
  void Write(std::string_view bytes) { bytes_ += bytes; }
  void WriteLine(std::string_view line = {}) {
    bytes_ += line;
    bytes_ += "\r\n";
  }
  // Writes the file (throws RunError when it cannot be written).  A file
  // that goes without Close is not written at all.
  void Close();

 private:
  OutputFiles& output_;
  std::string name_;
  std::string bytes_;
  bool closed_ = false;
};

}  // namespace builder
