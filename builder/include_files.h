// Copies of files into the book: the files named by #INCLUDE lines and the
// reader's program files.
#pragma once

#include <string>

#include "builder/builder_state.h"

namespace builder {

// Copies source onto target (staged: it takes target's name when the build
// succeeds).  A missing source, or one that is no regular file, gives the
// missing-file warning (rows 22 and 23) and a copy onto itself (one file,
// however it is named) its warning; neither is an error.  The target keeps
// the source's execute permission.  Failures while copying throw RunError.
void CopyFile(BuilderState& state, const std::string& source, const std::string& target);
// Copies the file an #INCLUDE line names (its value, leading blanks removed)
// into directory under its own name in capitals.  Returns that name.
std::string CopyIncludeFile(BuilderState& state, const std::string& value, const std::string& directory);
// "Processing #INCLUDE files": every #INCLUDE line of the target list, in
// object order, copied and named in the packing list.  Closes and deletes the
// target list.  False, after "Error: ...", for an #INCLUDE file whose name is
// that of a file the build writes itself (the contents, a module, the
// keyword index, the lists, ZDT.CFG, the batch file or the word index).
bool ProcessIncludeFiles(BuilderState& state);

}  // namespace builder
