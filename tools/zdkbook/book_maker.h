// zdkbook's run, step by step:
//
//   1. the sources converted to DIR.zdkbook-tmp/BOOK.OBJ, every #INCLUDE
//      file and picture found beside the source that names it and copied
//      (a picture converted to PCX) beside the object file;
//   2. zdk builds the book in DIR.zdkbook-tmp/book/ from there;
//   3. zdkindex adds the word index;
//   4. the book's files are moved into DIR (made when missing), the files of
//      the book that was there before and that the new one lacks removed,
//      and the temporary directory goes.
//
// Until step 4 nothing in DIR is touched, so a failed run leaves the book
// that was there.  One line is printed for each step, the warnings on
// standard error, and a summary at the end; nothing waits for a key.
#pragma once

#include <string>

#include "tools/zdkbook/book_arguments.h"

namespace zdkbook {

// 0 when the book is made, 1 otherwise.  programDirectory holds zdk and
// zdkindex, ending in "/".
int MakeBook(const BookArguments& arguments, const std::string& programDirectory);

}  // namespace zdkbook
