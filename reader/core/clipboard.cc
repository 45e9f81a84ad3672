/*
 * Turns the selection into plain lines and hands them to a file or to the terminal's clipboard.
 * Both ways go through SelectedLines, so they agree on which characters are selected; only the
 * terminal's text is converted to UTF-8. The files keep the book's own character bytes.
 */
#include "reader/core/clipboard.h"

#include "host/basic_text.h"
#include "host/codepage437.h"
#include "host/terminal_clipboard.h"
#include "host/files.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/core/saving.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/error_traps.h"

namespace zdt {

namespace {

int WriteSelection(ReaderState& state, const std::string& file, host::TextOutput::Mode mode) {
  if (!state.view.selectionActive) return 0;
  // The lines are collected before the file is opened, so the error trap covers only the file
  // work.
  const std::vector<std::string> lines = SelectedLines(state.document, state.view);
  FlagErrorTrap(state.ui, [&] {
    // A file the user names keeps its permissions when it is replaced.
    const unsigned permissions =
        mode == host::TextOutput::Mode::kReplace ? host::PermissionsOf(file, 0600) : 0600;
    host::TextOutput out(file, mode, permissions, AccessFor(state.files, file));
    for (const std::string& line : lines) out.WriteLine(line);
    out.Close();
  });
  return state.ui.errorFlag;
}

}  // namespace

std::vector<std::string> SelectedLines(const Document& document, const View& view) {
  std::vector<std::string> lines;
  if (!view.selectionActive) return lines;
  int line1, col1, line2, col2;
  GetSelectionRange(view, line1, col1, line2, col2);
  line1 = std::max(1, line1);
  if (line1 == line2) {
    // Both end columns are included: 3 to 7 gives 5 characters. An end before the start gives
    // length 0, hence one empty line.
    const long length = std::max(0, col2 - col1 + 1);
    lines.push_back(StripMarkup(host::Mid(document.Line(line1), col1, length)));
  } else {
    for (int i = line1; i <= line2; ++i)
      lines.push_back(StripMarkup(host::Left(document.Line(i), view.textWidth)));
  }
  return lines;
}

std::string SelectionAsUtf8(const Document& document, const View& view) {
  // The terminal's clipboard takes the text without a line end after it.
  std::string text = Utf8Lines(SelectedLines(document, view));
  // The check is needed because pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

void ExportClipboard(const ReaderState& state) {
  if (!state.view.selectionActive) return;
  host::SetTerminalClipboard(SelectionAsUtf8(state.document, state.view));
}

int AppendSelection(ReaderState& state, const std::string& file) {
  return WriteSelection(state, file, host::TextOutput::Mode::kAppend);
}

int ReplaceWithSelection(ReaderState& state, const std::string& file) {
  return WriteSelection(state, file, host::TextOutput::Mode::kReplace);
}

}  // namespace zdt
