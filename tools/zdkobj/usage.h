// The --help text of zdkobj: the whole source format on one screen.
#pragma once

namespace zdkobj {

extern const char* const kUsageText;

}  // namespace zdkobj
