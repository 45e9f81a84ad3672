// The research history: {ZDT}HST.TMP in the temporary directory, one link
// per loaded document, in load order:
//   0x11 CurrentFile "," 1 0x16 ModuleTitle 0x10 CR LF
// It is shown by the ordinary loader, so its entries are followed like any
// link and return to the top of the document.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

// Appends the document just loaded; the history itself and the search
// results are not added.  A file that cannot be opened is reported.
void AppendHistory(ReaderState& state);

}  // namespace zdt
