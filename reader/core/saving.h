// Saving a document as plain text: for File > Save (save_dialog.h), and the
// notepad when it is left.
//
// A plain-text file holds the document without link markup: the module's
// title on the first line, then every line of the document as stored (90
// characters, trailing blanks kept) with the link marks removed, each line
// ended by CR LF.  The notepad's own file starts with ESC "T" so that its
// first line is a title control line again when it is loaded.
#pragma once

#include <string>
#include <vector>

#include "reader/core/reader_state.h"

namespace zdt {

// Writes the document shown to file (repaints the text window, RepaintText,
// and shows "Saving. Please wait." first).  The new text replaces an
// existing file only when all of it is written.  Returns 0 when written,
// non-zero (99) when the file could not be created or written; an existing
// file then holds what it held.
int SavePlainText(ReaderState& state, const std::string& file);
// The same without a word on the screen (the notepad's quiet saves).
int WritePlainText(ReaderState& state, const std::string& file);

// Text for use elsewhere (File > Save, the terminal's clipboard): the lines
// without link marks and trailing blanks, in the locale's encoding (UTF-8
// unless the locale names another character set), each ended by LF.
std::string ExportedText(const std::vector<std::string>& lines);
// The lines without trailing blanks as UTF-8, each ended by LF: the part of
// that text the clipboard shares with File > Save.
std::string Utf8Lines(const std::vector<std::string>& lines);
// The module (its title, then its lines) or the selection as that text in
// the file the user named (a host path: "~" expanded by the caller, a
// symbolic link written through; saving.cc).  Shows "Saving. Please
// wait." first.  Returns 0 when written, 99 when not; an existing file then
// holds what it held.
int ExportModule(ReaderState& state, const std::string& file);
int ExportSelection(ReaderState& state, const std::string& file);
// The name typed in a field (code page 437) as the host path it means:
// UTF-8, "~" and "~/" expanded.
std::string UserFileName(const std::string& typed);

}  // namespace zdt
