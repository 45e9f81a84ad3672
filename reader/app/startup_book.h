// The reader's argument as a book name: "zdt DIR" opens the book in that
// directory, as a user who has just built one into it expects.
#pragma once

#include <string>

namespace zdt {

// When the argument (blanks around it trimmed) names a directory: the book
// named by the first line of that directory's ZDT.CFG, inside the directory,
// else ZDT there.  Any other argument, an empty one too, is returned as it
// is.
std::string BookNameOfArgument(const std::string& argument);

}  // namespace zdt
