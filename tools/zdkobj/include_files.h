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

IncludeReport IncludeFiles(const std::vector<IncludeUse>& uses, const std::vector<BookSource>& sources,
                           const IncludePlacement& placement);

}  // namespace zdkobj
