/*
 * Writes the document to files in two forms. The plain form keeps the reader's own character set
 * and can restore the notepad's title control line; the export is converted to the locale's
 * encoding. Both strip the markup, run inside FlagErrorTrap and return ui.errorFlag, so callers
 * learn of a failure from the result.
 */
#include "reader/core/saving.h"

#include "host/basic_text.h"
#include "host/codepage437.h"
#include "host/files.h"
#include "host/user_files.h"
#include "reader/core/clipboard.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/screen.h"

namespace zdt {

int SavePlainText(ReaderState& state, const std::string& file) {
  RepaintText(state);
  ShowHint(state.ui, "Saving. Please wait.");
  return WritePlainText(state, file);
}

// Shows no hint and repaints nothing itself, unlike SavePlainText, which does both and then calls
// it.
int WritePlainText(ReaderState& state, const std::string& file) {
  FlagErrorTrap(state.ui, [&] {
    // The new text takes the file's place only when all of it is written,
    // so a full disk leaves the old file as it was.  A file the user names
    // keeps its permissions.
    host::TextOutput out(file, host::TextOutput::Mode::kReplace, host::PermissionsOf(file, 0600),
                         AccessFor(state.files, file));
    // The notepad's title becomes its title control line again.
    if (file == state.files.notepadFile) out.Write("\x1bT");
    // Ends the line that the control bytes may have begun, so a notepad titled "Notes" starts with
    // "\x1bTNotes". With no lines in the document, the title is all that is written.
    out.WriteLine(StripMarkup(state.moduleTitle));
    for (int i = 1; i <= state.document.LineCount(); ++i)
      out.WriteLine(StripMarkup(state.document.Line(i)));
    out.Close();
  });
  return state.ui.errorFlag;
}

std::string Utf8Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += host::Cp437ToUtf8(host::RTrim(line));
    // The last line gets its newline too; an empty list gives an empty text.
    text += '\n';
  }
  return text;
}

// The markup goes first, while the lines are still in code page 437; Utf8Lines trims afterwards,
// so blanks that stood before markup at a line's end go as well.
std::string ExportedText(const std::vector<std::string>& lines) {
  std::vector<std::string> plain;
  plain.reserve(lines.size());
  for (const std::string& line : lines) plain.push_back(StripMarkup(line));
  return host::ToLocaleEncoding(Utf8Lines(plain));
}

namespace {

int Export(ReaderState& state, const std::string& file, const std::vector<std::string>& lines) {
  RepaintText(state);
  ShowHint(state.ui, "Saving. Please wait.");
  FlagErrorTrap(state.ui, [&] { host::WriteUserFile(file, ExportedText(lines)); });
  return state.ui.errorFlag;
}

}  // namespace

int ExportModule(ReaderState& state, const std::string& file) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(state.document.LineCount()) + 1);
  // The title goes first as a line of its own; ExportSelection adds none.
  lines.push_back(state.moduleTitle);
  for (int i = 1; i <= state.document.LineCount(); ++i) lines.push_back(state.document.Line(i));
  return Export(state, file, lines);
}

int ExportSelection(ReaderState& state, const std::string& file) {
  return Export(state, file, SelectedLines(state.document, state.view));
}

// The typed name is in code page 437 like the rest of the screen's text, so it is converted before
// the home directory is put in.
std::string UserFileName(const std::string& typed) { return host::ExpandHome(host::Cp437ToUtf8(typed)); }

}  // namespace zdt
