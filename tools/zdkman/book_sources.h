// Reading a book's sources whatever their format (source_kinds.h): the
// kit's own and Markdown files are read as zdkobj reads them; the manual
// pages of the run become one source of the kit's format (man_book.h), at
// the place of the first of them; a file pandoc reads becomes Markdown
// (pandoc_source.h).  Every source keeps its name and path, so links between
// them work as between .md files.
#pragma once

#include <string>
#include <vector>

#include "tools/zdkman/progress.h"
#include "tools/zdkobj/command_line.h"
#include "tools/zdkobj/converter.h"

namespace zdkman {

struct BookSources {
  std::vector<std::string> contents;          // what the sources' bytes point into
  std::vector<zdkobj::BookSource> sources;
  size_t manChapters = 0, manAliases = 0, manSkipped = 0;
  size_t converted = 0;  // sources pandoc converted
  bool hasManPages = false;
  // Warnings about whole sources (a page left out, what pandoc said), for the
  // conversion's own: file set, no line.
  std::vector<zdkobj::Diagnostic> warnings;
  std::vector<std::pair<long, std::string>> manChapterStarts;  // see ManBook

  // Messages about the manual pages' source name the page they are about,
  // and the line in the text converted from it.
  void PlaceDiagnostics(std::vector<zdkobj::Diagnostic>& diagnostics) const;
};

// from is --from's value, or "".  workDirectory (ending in "/") takes the
// helpers' files for the run.  "" or why the sources cannot be read.
std::string ReadBookSources(const zdkobj::Arguments& conversion, const std::string& from,
                            const std::string& workDirectory, Progress* progress, BookSources& out);

// "; 18,114 manual pages (388 aliases, 2 left out)" and the like, or "".
std::string BookSourcesSummary(const BookSources& s);

}  // namespace zdkman
