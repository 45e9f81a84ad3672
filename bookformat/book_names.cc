/*
 * Composes and cuts the file names of a compiled book by string work alone, without looking at the
 * disk.
 */
#include "bookformat/book_names.h"

#include <cstdio>

#include "host/basic_text.h"

namespace bookformat {

std::string ModuleFileName(const std::string& uniqueId, long module) {
  char digits[32];
  (void)std::snprintf(digits, sizeof digits, "%05ld", module);  // any long fits
  return uniqueId + digits + ".ZDX";
}

std::string TocContinuationName(long n) { return "{ZDT}" + std::to_string(n) + ".TOC"; }

std::string KeywordContinuationName(const std::string& uniqueId, long n) {
  return uniqueId + std::to_string(n) + ".KYW";
}

std::string WithoutExtension(const std::string& name) {
  size_t lastSeparator = name.find_last_of("\\/");
  size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  // Searching from the last component keeps dots in directory names from cutting the path.
  size_t dot = name.find('.', nameStart);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ModuleListFileName(const std::string& line) {
  // A bar in first place would leave an empty name, so such a line stays whole.
  long bar = host::InStr(line, "|");
  return host::Trim(bar >= 2 ? host::Left(line, bar - 1) : line);
}

}  // namespace bookformat
