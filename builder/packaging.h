// Distribution packaging: the reader configuration, the reader's program and
// help files copied into the book, and the start-up batch file.
#pragma once

#include "builder/builder_state.h"

namespace builder {

// ZDT.CFG, one line: the table of contents' file name.  A failure is only a
// warning on row 22.
void WriteReaderConfig(BuilderState& state);
// "Including ZDT program files": zdt, ZDT.HLP, ZDTPOP.HLP and zdtp from the
// builder's own directory; a missing one gives the missing-file warning.
void CopyProgramFiles(BuilderState& state);
// MainBase + ".BAT", one line: "ZDT " and the table of contents' file name.
// False when it cannot be written.
bool WriteBatchFile(BuilderState& state);

}  // namespace builder
