#include "bookformat/book_names.h"

#include <cstdio>

namespace bookformat {

std::string ModuleFileName(const std::string& uniqueId, long module) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%05ld", module);
  return uniqueId + digits + ".ZDX";
}

std::string TocContinuationName(long n) { return "{ZDT}" + std::to_string(n) + ".TOC"; }

std::string KeywordContinuationName(const std::string& uniqueId, long n) {
  return uniqueId + std::to_string(n) + ".KYW";
}

}  // namespace bookformat
