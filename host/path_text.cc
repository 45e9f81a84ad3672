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
  const size_t at = name.find_last_of("\\/:");
  return std::string(at == std::string_view::npos ? name : name.substr(at + 1));
}

}  // namespace host
