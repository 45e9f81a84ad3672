// Selected text to a plain-text file: the clipboard ({ZDT}EDT.TMP), the
// notepad ({ZDT}NOT.TMP) or a file saved with "Selected text".
#pragma once

#include <string>
#include <vector>

#include "reader/core/reader_state.h"

namespace zdt {

// Appends the selection to file, creating it when it is missing.  A
// selection within one line is written as one line of exactly its columns;
// a selection over several lines as each line's first TextWidth characters,
// trailing blanks kept.  Link marks are removed from every line written.
// Returns 0 when done (or when nothing is selected: then nothing is
// written), 99 when the file could not be opened or written; the file then
// keeps what it held.
int AppendSelection(ReaderState& state, const std::string& file);

// The same lines as the whole new content of file (Copy and Cut to the
// clipboard, File > Save of the selection): they replace it only when all
// of them are written, so a failure leaves the old file as it was.
int ReplaceWithSelection(ReaderState& state, const std::string& file);

// The lines AppendSelection writes, without their line ends.
std::vector<std::string> SelectedLines(const Document& document, const View& view);

// The selection as other programs paste it: UTF-8, the lines without their
// trailing blanks, joined by LF (none after the last).
std::string SelectionAsUtf8(const Document& document, const View& view);
// Copy and Cut: the selection to the terminal's clipboard too (OSC 52,
// where the terminal takes it; terminal_clipboard.h), so that it can be
// pasted in other programs.  Nothing when nothing is selected.
void ExportClipboard(const ReaderState& state);

}  // namespace zdt
