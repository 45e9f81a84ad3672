// Small file helpers of the builder.
#pragma once

#include <string>

namespace builder {

// Deletes the one file of that name, if there is one; errors are ignored.
// Unlike a DOS delete it takes no wildcards, so a "?" or "*" in a book's
// file name cannot delete other files.
void DeleteExactFile(const std::string& name);

}  // namespace builder
