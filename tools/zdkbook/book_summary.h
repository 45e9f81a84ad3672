// What a finished book holds, counted from its files: the modules (the
// module files of its list), the keywords (the entries of its keyword index
// and the continuations) and the words of its word index.
#pragma once

#include <string>

namespace zdkbook {

struct BookCounts {
  long modules = 0;
  long keywords = 0;
  long words = 0;
};

// directory ends in "/"; id is the file identifier ("" for the default).
BookCounts CountBook(const std::string& directory, const std::string& id);

}  // namespace zdkbook
