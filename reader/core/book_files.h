// Where the reader finds its program, its book and its work files.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Fills every file-name setting of the state from the command tail (the book
// name, possibly empty) and the directory of the running program ("" when
// the platform cannot tell; the environment variables ZDT and ZDK then
// stand in), and opens the work directories (work_files.h).  Returns false
// when the book's table of contents does not exist; nothing has been drawn,
// made or written then.
bool FindBookFiles(ReaderState& state, const std::string& commandTail,
                   const std::string& programDirectory);

// The book name with the extension of its last path component dropped:
// "./out/GUIDE.XYZ" gives "./out/GUIDE"; a dot in a directory stays.
std::string DropExtension(const std::string& bookName);

}  // namespace zdt
