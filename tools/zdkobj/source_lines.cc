#include "tools/zdkobj/source_lines.h"

#include <cstring>

namespace zdkobj {

std::vector<std::string_view> SplitSourceLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  // Counted first, so the list is made once at its size.
  size_t ends = 1;
  for (const char* p = begin; p < end && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
    ++ends;
  lines.reserve(ends);
  const char* start = begin;
  while (start < end) {
    // A line ends at the next LF, or at a CR before it.
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
    const char* stop = lf ? lf : end;
    const char* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<size_t>(stop - start)));
    if (cr) {
      lines.emplace_back(start, static_cast<size_t>(cr - start));
      start = cr + 1;
      if (start < end && *start == '\n') ++start;
      continue;
    }
    lines.emplace_back(start, static_cast<size_t>(stop - start));
    start = lf ? lf + 1 : end;
  }
  return lines;
}

}  // namespace zdkobj
