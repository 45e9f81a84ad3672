/*
 * Draws the menu bar and its pull-down boxes and turns keys and clicks in an open menu into one
 * command code. BuildMenuTable copies the constant table into state.menus, which the drawing,
 * hit-testing and choosing code reads, so it has to run before them. RunMenu draws the open box,
 * reads a key, translates a click into a hot letter or Esc, and repeats until it has a non-zero
 * code. Menus and entries are numbered from 1 in state.menus.
 */
#include "reader/views/menus.h"

#include <algorithm>

#include "host/basic_text.h"
#include "reader/core/document_cursor.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

struct EntrySpec {
  const char* text;  // nullptr: a separator
  // Has to occur in text in this same case, since DrawPullDown searches for it exactly. Among a
  // menu's real entries it must be unique in either case, because clicks are resolved through it
  // too.
  char hot;
  int code;
  int help;
};

struct MenuSpec {
  const char* title;
  int column;
  // Columns between the borders; the drawn box is two wider.
  int width;
  // Separators count too: File has 6, five of them real entries.
  int count;
  EntrySpec entries[kMenuEntries];
};

// Most entries give the code of the key their label names; the others give
// the codes that only the menus hand out.
const MenuSpec kMenus[kMenuCount] = {
    {"File",
     2,
     16,
     6,
     {{"Open       Enter", 'O', key::kEnter, 511},
      {"Save   Shift+F10", 'S', code::kSave, 512},
      {"Close        Esc", 'C', key::kEsc, 513},
      {"Print   Shift+F7", 'P', key::kShiftF7, 514},
      {nullptr, ' ', code::kNone, 0},
      {"Exit", 'x', code::kExit, 516}}},
    {"Edit",
     10,
     22,
     9,
     {{"Undo            Ctrl+U", 'U', key::kCtrlU, 527},
      {"Redo            Ctrl+R", 'R', key::kCtrlR, 528},
      {nullptr, ' ', code::kNone, 0},
      {"Cut             Ctrl+T", 't', key::kCtrlT, 521},
      {"Copy            Ctrl+C", 'C', key::kCtrlC, 522},
      {"Paste        Shift-Ins", 'P', key::kShiftIns, 523},
      {nullptr, ' ', code::kNone, 0},
      {"Append to notepad", 'A', code::kAppendToNotepad, 525},
      {"Create BookMark", 'B', code::kCreateBookmark, 526}}},
    {"View",
     19,
     22,
     8,
     {{"Contents         Alt+C", 'C', key::kAltC, 531},
      {"KeyWord Index", 'I', code::kViewKeywords, 532},
      {"Link             Enter", 'L', key::kEnter, 533},
      {nullptr, ' ', code::kNone, 0},
      {"Search Results", 'S', code::kViewResults, 535},
      {"History", 'H', code::kViewHistory, 536},
      {"NotePad", 'N', code::kViewNotepad, 537},
      {"BookMarks", 'B', code::kViewBookmarks, 538}}},
    {"Search",
     28,
     20,
     4,
     {{"Find          Ctrl+F", 'F', key::kCtrlF, 541},
      {"Find Again    Ctrl+G", 'g', key::kCtrlG, 542},
      {nullptr, ' ', code::kNone, 0},
      {"Search  Ctrl+S", 'S', key::kCtrlS, 544}}},
    {"Navigate",
     40,
     18,
     7,
     {{"Prev Module     F5", 'P', key::kF5, 551},
      {"Next Module     F6", 'N', key::kF6, 552},
      {"Prev Reference  F7", 'r', key::kF7, 553},
      {"Next Reference  F8", 'e', key::kF8, 554},
      {nullptr, ' ', code::kNone, 0},
      {"Back           Esc", 'B', key::kEsc, 556},
      {"Top      Ctrl+home", 'T', key::kCtrlHome, 557}}},
    {"Help", 53, 10, 2, {{"Help    F1", 'H', key::kF1, 561}, {"About", 'A', code::kAbout, 562}}},
};

}  // namespace

void BuildMenuTable(ReaderState& state) {
  for (int m = 1; m <= kMenuCount; ++m) {
    // Records start out blank and disabled; separators and records past the count simply stay that
    // way.
    for (int e = 0; e <= kMenuEntries; ++e)
      state.menus.entries[m][e] = MenuEntry{host::Space(kMenuEntryWidth), ' ', 0, 0, 0};
    // kMenus and its entries count from 0, state.menus from 1, hence the - 1 here and below.
    const MenuSpec& spec = kMenus[m - 1];
    MenuTitle& title = state.menus.titles[m];
    title.text = host::PadRight(spec.title, kMenuTitleWidth);
    title.row = 1;
    title.column = spec.column;
    title.boxWidth = spec.width;
    title.entryCount = spec.count;
    for (int e = 1; e <= spec.count; ++e) {
      const EntrySpec& es = spec.entries[e - 1];
      if (es.text == nullptr) continue;
      state.menus.entries[m][e] =
          MenuEntry{host::PadRight(es.text, kMenuEntryWidth), es.hot, es.code, 1, es.help};
    }
  }
}

int MenuTitleAt(const ReaderState& state, int row, int column) {
  for (int m = 1; m <= kMenuCount; ++m) {
    const MenuTitle& t = state.menus.titles[m];
    // The stored title is padded, so its trimmed length bounds the hit area: File at column 2
    // answers to columns 2 to 5.
    const int length = static_cast<int>(host::RTrim(t.text).size());
    if (row == t.row && column >= t.column && column <= t.column + length - 1) return m;
  }
  return 0;
}

void DrawMenuBar(ReaderState& state) {
  UiContext& ui = state.ui;
  HidePointer(ui);
  WriteAt(ui, 1, 1, host::Space(ui.columns), kBarFore, kBarBack);
  // The order matters: padded titles overlap, and drawing from left to right lets a title
  // overwrite the blanks of the one before. File's 20 characters reach from column 2 to 21, across
  // Edit at 10 and View at 19.
  for (int m = 1; m <= kMenuCount; ++m) {
    const MenuTitle& t = state.menus.titles[m];
    WriteAt(ui, t.row, t.column, t.text, kBarFore, kBarBack);
  }
  WriteAt(ui, ui.rows, 1, host::Space(ui.columns), kBarFore, kBarBack);
  ShowPointer(ui);
}

// With the title on row r, the top border is on r + 1, entry i on r + 1 + i and the bottom border
// on r + n + 2. Navigate's 7 entries thus take rows 3 to 9 between borders on 2 and 10.
void DrawPullDown(ReaderState& state, int menu, int entry) {
  UiContext& ui = state.ui;
  const MenuTitle& t = state.menus.titles[menu];
  const int w = t.boxWidth, r = t.row, c = t.column, n = t.entryCount;
  HidePointer(ui);
  CursorOff(ui);
  entry = std::clamp(entry, 1, n);
  // Trimmed, unlike in DrawMenuBar: the padding would blank the neighbouring titles, which are not
  // redrawn here.
  WriteAt(ui, r, c, host::RTrim(t.text), kSelectFore, kSelectBack);
  const std::string rule = host::RepeatChar(w, kBoxHorizontal);
  WriteAt(ui, r + 1, c, std::string(1, kBoxTopLeft) + rule + kBoxTopRight, kBarFore, kBarBack);
  for (int i = 1; i <= n; ++i) {
    const MenuEntry& e = state.menus.entries[menu][i];
    const int row = r + 1 + i;
    if (host::Trim(e.text).empty()) {
      WriteAt(ui, row, c, std::string(1, kBoxTeeLeft) + rule + kBoxTeeRight, kBarFore, kBarBack);
      continue;
    }
    const int fore = i == entry ? kSelectFore : kBarFore;
    const int back = i == entry ? kSelectBack : kBarBack;
    PutAt(ui, row, c, kBoxVertical, kBarFore, kBarBack);
    WriteAt(ui, row, c + 1, host::PadRight(host::Left(e.text, w), w), fore, back);
    const long p = host::InStr(e.text, std::string(1, e.hotLetter));
    // The label starts at column c + 1, so its character p stands at c + p; the limit w keeps the
    // letter off the right border.
    if (p > 0 && p <= w) PutAt(ui, row, c + static_cast<int>(p), e.hotLetter, kHotFore, back);
    PutAt(ui, row, c + w + 1, kBoxVertical, kBarFore, kBarBack);
  }
  WriteAt(ui, r + n + 2, c, std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight, kBarFore,
          kBarBack);
  ShowPointer(ui);
}

void CloseMenu(ReaderState& state, int menu) {
  UiContext& ui = state.ui;
  const MenuTitle& t = state.menus.titles[menu];
  WriteAt(ui, t.row, t.column, host::RTrim(t.text), kBarFore, kBarBack);
  // The box's top border covered boxWidth + 2 columns of the text window's frame line.
  WriteAt(ui, t.row + 1, t.column, host::RepeatChar(t.boxWidth + 2, kFrameHorizontal), kTextFore,
          kTextBack);
  // The module title sits in that frame line and the box may have cut it, so it is written again
  // after the mend. For "Doc" the leading blank goes to column 39 - 1 = 38.
  const std::string title = host::Left(state.moduleTitle, std::max(0, state.view.textWidth - 2));
  WriteAt(ui, 2, 39 - static_cast<int>(title.size()) / 2, " " + title + " ", kBarFore, kBarBack);
  RepaintAfterBox(state);
}

namespace {

bool Enabled(const ReaderState& state, int menu, int entry) {
  return state.menus.entries[menu][entry].enabled != 0;
}

// Steps in the given direction, wrapping at both ends, until an enabled entry is found: down from
// Print (4) passes the separator at 5 and stops at Exit (6). The limit of n tries ends the search
// even if no entry is enabled.
int NextEntry(const ReaderState& state, int menu, int entry, int step) {
  const int n = state.menus.titles[menu].entryCount;
  for (int tries = 0; tries < n; ++tries) {
    entry += step;
    if (entry > n) entry = 1;
    if (entry < 1) entry = n;
    if (Enabled(state, menu, entry)) break;
  }
  return entry;
}

// The entry's code, or code::kMenuDisabled for a separator.
int Choose(const ReaderState& state, int menu, int entry) {
  return Enabled(state, menu, entry) ? state.menus.entries[menu][entry].code : code::kMenuDisabled;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The caller must pass a valid menu number; entry alone is clamped. A result of 0 means the menu
// stays open, so an entry whose code was 0 could not be chosen.
int RunMenu(ReaderState& state, int& menu, int& entry) {
  UiContext& ui = state.ui;
  int result = 0;
  while (result == 0) {
    // A click on another title keeps the entry number, which may be too large for the new menu:
    // entry 9 of Edit becomes entry 2 in Help.
    entry = std::clamp(entry, 1, state.menus.titles[menu].entryCount);
    DrawPullDown(state, menu, entry);
    int key = ReadKey(ui, 0, 0);
    // A terminal's paste is no choice: its letters would run entries.
    if (key == key::kPasteStart) {
      while (ReadKey(ui, 0, 0) != key::kPasteEnd) {
      }
      continue;
    }
    if (key == key::kLeftClick) {
      const MenuTitle& t = state.menus.titles[menu];
      const int pr = PointerRow(ui), pc = PointerColumn(ui);
      const int r = t.row, c = t.column, w = t.boxWidth, n = t.entryCount;
      if (pc >= c && pc <= c + w + 1 && pr >= r + 2 && pr <= r + n + 1) {
        // Inverts the row formula of DrawPullDown: a click on row 4 with the title on row 1 gives
        // entry 2. The entry's letter then takes the keyboard path below; a separator's blank
        // leads to code::kMenuDisabled.
        key = static_cast<unsigned char>(state.menus.entries[menu][pr - r - 1].hotLetter);
      } else if (pr == r) {
        const int other = MenuTitleAt(state, pr, pc);
        if (other != 0 && other != menu) {
          CloseMenu(state, menu);
          menu = other;
        }
        continue;
      } else if (pr >= state.view.textTop && pr <= state.view.textTop + state.view.textRows &&
                 pc >= state.view.textLeft + 1 &&
                 pc <= state.view.textLeft + state.view.textWidth - 1) {
        // The click also moves the text cursor: screen position becomes document position, counted
        // from the line shown at the top of the window.
        state.view.cursorLine = pr - state.view.textTop + state.view.topLine;
        state.view.cursorCol = pc - state.view.textLeft + 1;
        KeepCursorInView(state.document, state.view);
        ScrollTextWindow(state, 0);
        UpdateCursor(state);
        // Leaves through the Esc branch, so the caller gets code::kMenuCancelled.
        key = key::kEsc;
      } else {
        continue;
      }
    }
    const int n = state.menus.titles[menu].entryCount;
    if (key == key::kEsc) {
      result = code::kMenuCancelled;
      CloseMenu(state, menu);
    } else if (key == key::kDown) {
      entry = NextEntry(state, menu, entry, 1);
    } else if (key == key::kUp) {
      entry = NextEntry(state, menu, entry, -1);
    } else if (key == key::kRight || key == key::kLeft) {
      // The old box must go before menu changes, as CloseMenu finds it by that number.
      CloseMenu(state, menu);
      menu += key == key::kRight ? 1 : -1;
      if (menu > kMenuCount) menu = 1;
      if (menu < 1) menu = kMenuCount;
      entry = 1;
    } else if (key == key::kEnter) {
      result = Choose(state, menu, entry);
    } else if (key >= 32 && key <= 128) {
      const char letter = Upper(static_cast<char>(key));
      // Stops at n because the unused records also have a blank as hot letter; a space typed in
      // Help must not find one. Without a match result stays 0 and the menu remains open.
      for (int i = 1; i <= n; ++i) {
        if (Upper(state.menus.entries[menu][i].hotLetter) == letter) {
          result = Choose(state, menu, i);
          break;
        }
      }
    } else if (key == key::kF1) {
      // The box is removed before the help appears; the next turn of the loop draws it again with
      // the same entry marked.
      CloseMenu(state, menu);
      PutHint(ui, "");
      ShowPopupHelp(ui, state.menus.entries[menu][entry].helpTopic);
      RepaintAfterBox(state);
    }
  }
  CloseMenu(state, menu);
  return result;
}

}  // namespace zdt
