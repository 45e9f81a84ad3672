/*
 * Hands the path unchanged to host::RemoveHostFile and reports no outcome.
 */
#include "builder/file_names.h"

#include "host/files.h"

namespace builder {

void DeleteExactFile(const std::string& path) { host::RemoveHostFile(path); }

}  // namespace builder
