// What the converter's tests share: a book of named sources converted in
// memory, and its messages as lines "file:line:column w|e message".  Only
// tests include this.
#pragma once

#include <string>
#include <vector>

#include "tools/zdkobj/converter.h"

namespace zdkobj::testing {

struct SourceFile {
  std::string name, text;
};

inline ConvertResult ConvertFiles(const std::vector<SourceFile>& files, const ConvertOptions& options = {}) {
  std::vector<BookSource> sources;
  for (const SourceFile& f : files) {
    BookSource s;
    s.name = f.name;
    s.bytes = f.text;
    s.format = SourceFormatOf(f.name);
    sources.push_back(s);
  }
  return ConvertBook(sources, options);
}

inline std::string Messages(const ConvertResult& r) {
  std::string s;
  for (const Diagnostic& d : r.diagnostics)
    s += d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + (d.warning ? " w " : " e ") +
         d.message + "\n";
  return s;
}

}  // namespace zdkobj::testing
