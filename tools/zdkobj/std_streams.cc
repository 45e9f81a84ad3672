#include "tools/zdkobj/std_streams.h"

#include "host/console.h"
#include "host/console_text.h"

namespace zdkobj {

void WriteStandardOutput(std::string_view message) {
  WriteStandardOutputBytes(host::ConsoleSafeText(message));
}

// Warnings and errors go to standard error, which must not mix into a dump.
void WriteStandardError(std::string_view message) {
  host::ConsoleWriteErrorBytes(host::ConsoleSafeText(message));
}

void WriteStandardOutputBytes(std::string_view bytes) {
  host::ConsoleWriteBytes(bytes);
  host::ConsoleFlush();
}

}  // namespace zdkobj
