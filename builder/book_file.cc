/*
 * Stages or puts one named file through OutputFiles, with closed_ set before Put so that Close
 * hands it over once.
 */
#include "builder/book_file.h"

namespace builder {

BookFile::BookFile(OutputFiles& output, std::string name, When when) : output_(output), name_(std::move(name)) {
  if (when == When::kNow) output_.Stage(name_);
}

void BookFile::Close() {
  if (closed_) return;
  closed_ = true;
  output_.Put(name_, std::move(bytes_));
  bytes_ = std::string();
}

}  // namespace builder
