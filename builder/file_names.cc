#include "builder/file_names.h"

#include "host/files.h"
#include "host/run_error.h"

namespace builder {

void DeleteExactFile(const std::string& name) {
  try {
    host::RemoveFile(name);
  } catch (const host::RunError&) {
  }
}

}  // namespace builder
