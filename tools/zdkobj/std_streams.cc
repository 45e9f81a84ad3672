#include "tools/zdkobj/std_streams.h"

#include "host/console.h"

namespace zdkobj {

// The tools write UTF-8 themselves: source on standard output, messages on
// standard error, which must not mix into a dump.
void WriteStandardOutput(std::string_view bytes) {
  host::ConsoleWriteBytes(bytes);
  host::ConsoleFlush();
}

void WriteStandardError(std::string_view bytes) { host::ConsoleWriteErrorBytes(bytes); }

}  // namespace zdkobj
