// Following a link to a picture or a program.  Both hand the terminal to the
// child, wait for it, take the terminal back and repaint everything.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Runs the program file through /bin/sh -c with its path quoted, so that no
// character of the name can change the command; the shell reports what
// cannot run.
void RunProgram(ReaderState& state, const std::string& name);
// Runs ProgramDir + "zdtp" with the picture's full path as its one argument,
// without a shell; then resets the mouse.
void ViewPicture(ReaderState& state, const std::string& name);

// The full host path a link target names: qualified against the book
// directory, then resolved on the disk (so BOOK/PIC.PCX finds book/pic.pcx);
// the qualified name when nothing matches.  Never a bare name: that would
// make the shell search PATH.
std::string LaunchPath(const ReaderState& state, const std::string& name);

}  // namespace zdt
