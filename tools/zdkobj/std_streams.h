// Standard output and standard error of the tools, as raw bytes (the tools
// write UTF-8 themselves).
#pragma once

#include <string_view>

namespace zdkobj {

void WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);

}  // namespace zdkobj
