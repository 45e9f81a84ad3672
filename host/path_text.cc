/*
 * Scans backwards for the last separator, and strips a name by cutting after separators first,
 * then after colons.
 */
#include "host/path_text.h"

#include "host/basic_text.h"

namespace host {

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

long LastPathSeparator(std::string_view name) {
  for (long i = static_cast<long>(name.size()); i >= 1; --i)
    if (IsPathSeparator(name[static_cast<size_t>(i - 1)])) return i;
  return 0;
}

std::string StripPath(std::string_view name) {
  std::string s(name);
  long at;
  while ((at = LastPathSeparator(s)) > 0) s = Mid(s, at + 1);
  while ((at = InStr(s, ":")) > 0) s = Mid(s, at + 1);
  // Empty when the name ends in a separator or colon.
  return s;
}

}  // namespace host
