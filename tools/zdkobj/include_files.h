// The files of IncludeUse records found, and pictures converted or files
// copied to where the builder will take them from.  The converter itself
// touches no file; this is the step after it.
#pragma once

#include <string>
#include <vector>

#include "tools/zdkobj/converter.h"

namespace zdkobj {

struct IncludeReport {
  std::vector<Diagnostic> diagnostics;  // with the naming source's file name
  std::vector<std::string> done;        // one line for each file written, UTF-8
};

// The directories a book's files may come from, each as its real path ending
// in "/": those of the sources named (the directory each name is in, not
// where a link leads) and the directories allowed.  A source, an #INCLUDE
// file or a picture that resolves, after ".." and links, anywhere else is
// refused: a source received from someone else must not copy the user's own
// files (~/.bashrc, ../../secret.txt) into a book.
std::vector<std::string> SourceTrees(const std::vector<std::string>& sourceNames,
                                     const std::vector<std::string>& allowed);
// Why name is refused: "it leads to /real/path, outside ...".
std::string OutsideText(const std::string& name);

// Finds each file, and refuses one outside SourceTrees of the sources and
// placement.allowed with an error.
IncludeReport IncludeFiles(const std::vector<IncludeUse>& uses, const std::vector<BookSource>& sources,
                           const IncludePlacement& placement);

}  // namespace zdkobj
