// A set of manual pages as one source of the kit's own format: each page a
// chapter (a level-1 heading "ls(1) ─ list directory contents", its
// sections as level-2 headings), every name of the page a keyword ("ls(1)";
// the names of its symbolic links and .so aliases too, which get no chapter
// of their own), and every reference name(section) to a page of the set a
// link to its chapter.
//
// The pages are formatted by mandoc, many at a time, and laid out on a
// thread per processor the process may use.  A page mandoc cannot read, or
// in which it finds no text, is left out with a warning and counted.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/zdkman/progress.h"

namespace zdkman {

struct ManBookOptions {
  int width = 76;
  std::string workDirectory;  // for mandoc's output, ends in "/"
  unsigned jobs = 1;
  bool withTitle = false;  // begin with "#TITLE Manual pages"
};

struct ManBook {
  std::string text;  // the kit source, UTF-8
  size_t chapters = 0;
  size_t aliases = 0;
  size_t skipped = 0;
  // Each page's warnings: the page as given, the message.
  std::vector<std::pair<std::string, std::string>> warnings;
  std::string problem;  // why no page could be converted (mandoc missing ...)
  // Where each chapter begins in text (its line, from 1) and the page it
  // was made of, in order: messages about the text name the page.
  std::vector<std::pair<long, std::string>> chapterStarts;
};

ManBook MakeManBook(const std::vector<std::string>& files, const ManBookOptions& options, Progress* progress);

// The first bytes of a page's file, uncompressed when it is gzip'd (enough
// to see a .so request).
std::string PageStart(const std::string& bytes);

}  // namespace zdkman
