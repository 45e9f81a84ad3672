// Following a link to a picture or a program.  Both hand the terminal to the
// child, wait for it, take the terminal back and repaint everything.
//
// Books come from elsewhere, so a program link is held to two rules before
// anything runs:
//   - its target must be a regular executable file inside the book's
//     directory tree, with every "..", symbolic link and letter case
//     resolved; anything else is a module not found;
//   - the user confirms it in the RUN PROGRAM box, which names the program
//     (OK or Enter runs it, CANCEL or Esc does not).  A program confirmed
//     once is not asked about again in the same run, and ZDT_TRUST_PROGRAMS=1
//     skips the question for books the user trusts.
// Every way to a program link (Enter, File > Open, View > Link, a click, F7
// and F8) comes through RunProgram.  Pictures are shown without asking: the
// viewer only reads the file.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Runs the book's program file through /bin/sh -c with its path quoted, so
// that no character of the name can change the command, once the rules
// above allow it; the shell reports what cannot run.
void RunProgram(ReaderState& state, const std::string& name);
// Runs ProgramDir + "zdtp" with the picture's full path as its one argument,
// without a shell; then resets the mouse.
void ViewPicture(ReaderState& state, const std::string& name);

// The full host path a link target names: qualified against the book
// directory, then resolved on the disk (so BOOK/PIC.PCX finds book/pic.pcx);
// the qualified name when nothing matches.  Never a bare name: that would
// make the shell search PATH.
std::string LaunchPath(const ReaderState& state, const std::string& name);

// The real path of the program a link target names when it is a regular
// executable file inside the book's directory tree; empty otherwise.
std::string BookProgram(const ReaderState& state, const std::string& name);

}  // namespace zdt
