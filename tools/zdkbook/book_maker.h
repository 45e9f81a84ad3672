// zdkbook's run, step by step:
//
//   1. the sources converted to DIR.zdkbook-tmp/BOOK.OBJ, every #INCLUDE
//      file and picture found beside the source that names it and copied
//      (a picture converted to PCX) beside the object file;
//   2. zdk builds the book in DIR.zdkbook-tmp/book/ from there;
//   3. zdkindex adds the word index;
//   4. the new book takes DIR's place in one step, the files the user keeps
//      in DIR follow it, and the work directory with the old book goes
//      (work_directory.h, which also says how a killed run is repaired).
//
// Until step 4 nothing in DIR is touched, so a failed run leaves the book
// that was there; so does Ctrl+C, SIGTERM or SIGHUP, after which zdkbook
// removes its work directory and exits 128 + the signal.  One line is
// printed for each step, the warnings on standard error, and a summary at
// the end; nothing waits for a key.
#pragma once

#include <string>

#include "tools/zdkbook/book_arguments.h"

namespace zdkbook {

// 0 when the book is made, 128 + the signal when one stopped the run
// (interrupts are caught from here on), 1 otherwise.  programDirectory holds zdk and
// zdkindex, ending in "/".
int MakeBook(const BookArguments& arguments, const std::string& programDirectory);

}  // namespace zdkbook
