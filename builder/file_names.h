// Small file helpers of the builder.
#pragma once

#include <string>

namespace builder {

// Deletes the file at this host path (one the build made), if there is one;
// errors are ignored.  Unlike a DOS delete it takes no wildcards, so a "?"
// or "*" in a book's file name cannot delete other files, and it never
// takes a file whose name differs in letter case for it.
void DeleteExactFile(const std::string& path);

}  // namespace builder
