// The printer type and destination last used, kept from run to run in the
// work directory beside the bookmarks ({ZDT}PRN.TMP): a private file of two
// lines, "type=N" (1 ... 5) and "destination=TEXT" (a file, a device or
// |COMMAND, as ZDT_PRINTER takes it).  Lines it does not know, and values
// out of range, are passed over, so a damaged file loses only that setting.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// The file's name in the work directory.
std::string PrinterSettingsFile(const BookFiles& files);

// At start: the type last chosen, and the destination last used unless
// ZDT_PRINTER names one now.  A missing or unreadable file changes nothing.
void LoadPrinterSettings(ReaderState& state);

// The type and destination in use written (replacing the file only when all
// of it is written); nothing is said when the work directory cannot take
// it: the next run simply starts with the defaults.
void SavePrinterSettings(ReaderState& state);

}  // namespace zdt
