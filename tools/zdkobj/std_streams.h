// Standard output and standard error of the tools.  The tools write UTF-8
// themselves; every message passes host/console_text.h on its way, so that
// nothing it quotes from a source (an anchor, a name, a character) can
// command the terminal.  Only the converter's own output (a dump) leaves as
// the bytes it is.
#pragma once

#include <string_view>

namespace zdkobj {

// Messages: the summary lines, usage and version on standard output, the
// warnings and errors on standard error.
void WriteStandardOutput(std::string_view utf8Message);
void WriteStandardError(std::string_view utf8Message);
// Data on standard output, byte for byte.
void WriteStandardOutputBytes(std::string_view bytes);

}  // namespace zdkobj
