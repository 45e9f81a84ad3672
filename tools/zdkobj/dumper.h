// Object records back to book source.
//
// Every target id gets a name made from its heading's text (or its #INCLUDE
// file), and links are written with those names, so that the source converts
// to the same records again.  A paragraph line that the reflow would not give
// back as it stands (a line pulled up into the one before it, double blanks,
// a line wider than the width) is written with a trailing "\", which keeps it.
#pragma once

#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "tools/zdkobj/cells.h"

namespace zdkobj {

struct DumpResult {
  std::string source;                 // UTF-8, lines ended by LF
  std::vector<std::string> warnings;  // what will not convert back the same
};

DumpResult DumpObject(const std::vector<bookformat::ObjectRecord>& records, int width = kDefaultWidth);

}  // namespace zdkobj
