// Names as text: the parts of a path, with "\" or "/" as separators (DOS-style
// input keeps its meaning on the host).  Nothing here touches the file
// system.  Positions count from 1, as in basic_text.h.
#pragma once

#include <string>
#include <string_view>

namespace host {

bool IsPathSeparator(char c);
// The position of the last separator, 0 when there is none.
long LastPathSeparator(std::string_view name);
// The name after its last separator, then after its last ":".
std::string StripPath(std::string_view name);

}  // namespace host
