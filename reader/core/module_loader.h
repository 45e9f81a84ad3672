// Loading a book file into the document, and the names around it.
//
// A displayable book file is read line by line:
//   ESC letter value   a control line: obeyed, neither shown nor counted
//   0x18 text          a heading line, shown in the highlight colour
//   anything else      a text line
// In a text line every link 0x11 target 0x16 text 0x10 keeps only its marks
// and its text (0x11 text 0x10); the target goes to the document's links.
#pragma once

#include <string>
#include <vector>

#include "reader/core/reader_state.h"

namespace zdt {

// The full name of a file the reader opens: a work file or the help book by
// its own name, anything else under the book directory.
std::string QualifyFileName(const BookFiles& files, const std::string& name);
// True for a picture (.PCX) or a program (.EXE, .COM): what following a link
// starts rather than loads, by the extension of the file's own name (a
// directory may have a dot in it).
bool IsPictureOrProgram(const std::string& name);
// The target stored for a link: a work file or the help book by its full
// name, anything else relative to the book directory, in capitals.
std::string ResolveLinkTarget(const BookFiles& files, const std::string& name,
                              const std::string& linkDirectory);
// A number as the control lines and link targets write it, rounded, and
// held to the range of int: a crafted 2.4e20 is INT_MAX, not an overflow.
int NumberOf(const std::string& text);
// The line without link marks and without the targets of raw links.
std::string StripMarkup(std::string line);

// Cuts the targets out of one text line (number lineNumber), adds its links
// to links, and returns the line as stored.
std::string ScanLinks(const BookFiles& files, std::string line, int lineNumber,
                      const std::string& linkDirectory, std::vector<Link>& links);

// The memory guard: a module file (with its continuations) larger than this
// is refused with a message rather than read.
constexpr long long kMaxModuleBytes = 64LL * 1024 * 1024;

// Loads the file unless it is the document shown already (the search results
// are always read again).  name is qualified in place.  Returns LineCount.
//
// The contents (MainFile) are read with their continuation files {ZDT}1.TOC,
// {ZDT}2.TOC, ... and the keyword index with the keyword files that follow
// it in the module list, as one document.  A file without a title line is
// titled by its first heading, else by the book's title, else by its name.
// A file too large for the memory guard is refused ("Module (" name ") is
// too large to show", topic 10) and the document stays as it was.
int LoadModule(ReaderState& state, std::string& name);

// The title line's text of a file ("" when it has none before its first
// text line, or cannot be read).
std::string ReadTitleLine(const std::string& file);
// The book's title: the title line of its contents ("" without one).
std::string BookTitle(const ReaderState& state);
// The keyword files that continue the keyword index, in the order of the
// module list, which names them after it.
std::vector<std::string> KeywordContinuationFiles(const ReaderState& state);

// Writes the notepad or the bookmark list back to its file when it is the
// document shown (with its error message, topic 9); LoadModule does this
// first, and so does anything else that replaces the document.  False when
// the notepad could not be written: the reader then stays in the notepad
// (LoadModule loads nothing), so that the notes typed are not lost.
bool SaveListBeingLeft(ReaderState& state);

}  // namespace zdt
