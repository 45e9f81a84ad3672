#include "host/path_text.h"

namespace host {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

long LastPathSeparator(std::string_view name) {
  for (long i = static_cast<long>(name.size()); i >= 1; --i)
    if (IsPathSeparator(name[static_cast<size_t>(i - 1)])) return i;
  return 0;
}

std::string StripPath(std::string_view name) {
  // After the last separator, then after the last ":" in what is left: so
  // after the last of any of them.  (Every link of a long contents page
  // asks this several times.)
  size_t start = name.size();
  while (start > 0 && !IsPathSeparator(name[start - 1]) && name[start - 1] != ':') --start;
  return std::string(name.substr(start));
}

}  // namespace host
