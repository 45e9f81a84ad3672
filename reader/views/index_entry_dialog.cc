#include "reader/views/index_entry_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/basic_text.h"
#include "reader/search/index_entries.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/screen.h"
#include "reader/views/navigation.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

constexpr int kTop = 6, kLeft = 12, kWidth = 56;
constexpr int kFieldRow = 8, kFieldColumn = 15, kFieldWidth = 50;
constexpr int kListRow = 10, kListRows = 6;
constexpr std::string_view kHint = "Type the first letters; Tab completes, Enter goes there, Esc cancels";

void DrawDialog(UiContext& ui) {
  HidePointer(ui);
  DrawBox(ui, kTop, kLeft, kWidth, 12, "Go to index entry", 1);
  DrawBox(ui, kTop + 1, kLeft + 2, kWidth - 4, 3, "Index entry", 0);
  ShowPointer(ui);
}

// The entries listed under the field (as many as the box holds, then how
// many more there are), the one in the field marked.
void ShowList(UiContext& ui, const std::vector<IndexEntry>& entries, const std::vector<size_t>& listed,
              size_t marked) {
  const int inner = kWidth - 4;
  for (int r = 0; r < kListRows; ++r) {
    std::string text;
    const size_t k = static_cast<size_t>(r);
    if (r == kListRows - 1 && listed.size() > static_cast<size_t>(kListRows))
      text = "... and " + std::to_string(listed.size() - k) + " more";
    else if (k < listed.size())
      text = (k == marked ? "> " : "  ") + entries[listed[k]].Label();
    WriteInBox(ui, kListRow + r, kLeft + 2, host::PadRight(host::Left(text, inner), inner));
  }
}

}  // namespace

void GoToIndexEntry(ReaderState& state) {
  UiContext& ui = state.ui;
  const std::vector<IndexEntry> entries = ReadIndexEntries(state);
  if (entries.empty()) {
    ShowHint(ui, "This book has no keyword index");
    Beep(ui);
    return;
  }
  BoxShown box(ui);
  CentredBoxes centred(ui);
  DrawDialog(ui);
  ShowHint(ui, kHint);
  std::string text;
  // Tab's turn through the entries listed: the list, and the one in the
  // field (listed.size () before the first Tab of a turn).
  std::vector<size_t> listed;
  size_t turn = 0;
  size_t chosen = entries.size();  // the entry a turn put in the field
  ShowList(ui, entries, listed, turn);
  for (;;) {
    ui.dialogState = dialog_state::kStay;
    // The cursor after the text: the field is entered as if clicked there,
    // so what was completed is not selected.
    const int at = std::min(static_cast<int>(text.size()), kFieldWidth - 1);
    PlaceCursor(ui, kFieldRow, kFieldColumn + at);
    std::string edited = host::RTrim(EditField(ui, kFieldRow, kFieldColumn, kFieldWidth, 1, text));
    if (edited != text) {
      // Typed: a new turn.
      text = edited;
      listed.clear();
      chosen = entries.size();
    }
    const int how = ui.dialogState;
    if (how == dialog_state::kCancel) break;
    if (how == dialog_state::kFinish) {
      const size_t k = chosen < entries.size() ? chosen : EntryNamed(entries, text);
      if (k >= entries.size()) {
        ShowHint(ui, "No index entry begins with " + text);
        Beep(ui);
        continue;
      }
      ScreenPlaces places(ui);
      RepaintAfterBox(state);
      OpenDocumentAt(state, host::UCase(entries[k].link.target), entries[k].link.targetLine);
      return;
    }
    if (how != dialog_state::kNext) continue;  // Shift+Tab, F1, a click: the field stays
    if (!listed.empty()) {
      // Tab again: the next entry of the turn in the field.
      turn = turn + 1 < listed.size() ? turn + 1 : 0;
      chosen = listed[turn];
      text = entries[chosen].name;
      ShowList(ui, entries, listed, turn);
      continue;
    }
    const std::vector<size_t> matching = EntriesBeginningWith(entries, text);
    if (matching.empty()) {
      ShowHint(ui, "No index entry begins with " + text);
      Beep(ui);
      continue;
    }
    const std::string common = CommonBeginning(entries, matching);
    if (matching.size() == 1) {
      chosen = matching.front();
      text = entries[chosen].name;
    } else if (common.size() > text.size()) {
      text = common;
    } else {
      // Nothing more to complete: the entries to choose from.
      listed = matching;
      turn = listed.size();
      ShowHint(ui, std::to_string(listed.size()) + " entries; Tab puts each in the field in turn");
    }
    ShowList(ui, entries, listed, turn);
  }
  ShowHint(ui, "");
  RepaintAfterBox(state);
}

}  // namespace zdt
