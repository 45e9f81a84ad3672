#include "tools/zdkobj/std_streams.h"

#include <cstdio>

namespace zdkobj {

// The host layer's console writes code page 437 and has no standard error;
// the tools need both streams as they are (UTF-8 source on standard output,
// messages on standard error, which must not mix into a dump).  Opening
// /dev/stdout anew would write at its own offset and overwrite what the
// shell writes into the same file, so the inherited streams are used here.
void WriteStandardOutput(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void WriteStandardError(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zdkobj
