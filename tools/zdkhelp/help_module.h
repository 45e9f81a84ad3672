// The reader's help book ZDT.HLP is one module that the builder wrote for a
// book of its own: its links name that module's file.  The reader opens the
// help book by its own name wherever it finds it, so every link into the
// module must name the help book instead, or a link inside the help would
// lead out of it.
#pragma once

#include <string>
#include <string_view>

namespace zdkhelp {

// The file name a link into the help book names: the last part of its path.
std::string HelpBookName(std::string_view path);

// Leads every link of line into the file from into the file to instead.  A
// link begins with the link mark, the file's name and a comma; text that
// merely holds the name stays as it is.
void LeadLinksInto(std::string& line, std::string_view from, std::string_view to);

// Copies module to helpBook line by line, bytes and CR LF ends kept, with
// every link into the file from leading into helpBook.  helpBook is
// replaced whole or, on any failure, left as it was.  Throws host::RunError.
void CopyHelpModule(const std::string& module, std::string_view from, const std::string& helpBook);

}  // namespace zdkhelp
