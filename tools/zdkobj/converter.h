// Book source to object records.
//
// One source line is one object record, except that paragraphs are reflowed:
//   "= text", "== text" ... "========= text"   a heading of level 1 to 9
//                                              (9: hidden heading)
//   "#..."                                     a directive, passed through
//   empty line                                 an empty record
//   a line that begins with a blank or ESC,    kept as written
//   or that ends in a lone "\" (dropped)
//   any other line                             paragraph text, reflowed
// "{#name}" at the end of a heading or an #INCLUDE line makes it a link
// target; targets are numbered 1, 2, ... in the order they are defined, and
// the ids go into the target id and link id fields.
#pragma once

#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "tools/zdkobj/cells.h"

namespace zdkobj {

struct ConvertOptions {
  int width = kDefaultWidth;  // 1 to 98
  bool keepLines = false;
};

struct ConvertResult {
  std::vector<bookformat::ObjectRecord> records;
  std::vector<Diagnostic> diagnostics;  // in line order; none = success
};

ConvertResult ConvertSource(const std::vector<std::string>& utf8Lines, const ConvertOptions& options);

}  // namespace zdkobj
