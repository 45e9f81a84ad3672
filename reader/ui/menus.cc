/*
 * Holds the menu bar's fixed contents and copies them into the reader's state, where titles and
 * entries are numbered from 1. BuildMenuTable has to run before MenuTitleAt, which finds a clicked
 * title from the copied positions and not from the constant table.
 */
#include "reader/ui/menus.h"

#include "host/basic_text.h"

namespace reader {

namespace {

struct EntrySpec {
  const char* text;  // nullptr: a separator
  char hot;
  int code;
  int help;
};

// The count includes separators and must match the entries listed, as it bounds the copying loop;
// a count too high would turn the empty slots into separators.
struct MenuSpec {
  const char* title;
  int column;
  int width;
  int count;
  EntrySpec entries[kMenuEntries];
};

// The labels name the key whose code the entry returns; codes without a key
// (593 Save, 999 Exit, 903, 904, 909, 1018, 1008, 1016, 1004, 1030) exist
// only here.
const MenuSpec kMenus[kMenuCount] = {
    {"File", 2, 16, 6,
     {{"Open       Enter", 'O', 13, 511},
      {"Save   Shift+F10", 'S', 593, 512},
      {"Close        Esc", 'C', 27, 513},
      {"Print   Shift+F7", 'P', 1090, 514},
      {nullptr, ' ', 0, 0},
      {"Exit", 'x', 999, 516}}},
    {"Edit", 10, 22, 6,
     {{"Cut             Ctrl+T", 't', 20, 521},
      {"Copy            Ctrl+C", 'C', 3, 522},
      {"Paste        Shift-Ins", 'P', 1082, 523},
      {nullptr, ' ', 0, 0},
      {"Append to notepad", 'A', 903, 525},
      {"Create BookMark", 'B', 904, 526}}},
    {"View", 19, 22, 8,
     {{"Contents         Alt+C", 'C', 546, 531},
      {"KeyWord Index", 'I', 909, 532},
      {"Link             Enter", 'L', 13, 533},
      {nullptr, ' ', 0, 0},
      {"Search Results", 'S', 1018, 535},
      {"History", 'H', 1008, 536},
      {"NotePad", 'N', 1016, 537},
      {"BookMarks", 'B', 1004, 538}}},
    {"Search", 28, 20, 4,
     {{"Find          Ctrl+F", 'F', 6, 541},
      {"Find Again    Ctrl+G", 'g', 7, 542},
      {nullptr, ' ', 0, 0},
      {"Search  Ctrl+S", 'S', 19, 544}}},
    {"Navigate", 40, 18, 7,
     {{"Prev Module     F5", 'P', 563, 551},
      {"Next Module     F6", 'N', 564, 552},
      {"Prev Reference  F7", 'r', 565, 553},
      {"Next Reference  F8", 'e', 566, 554},
      {nullptr, ' ', 0, 0},
      {"Back           Esc", 'B', 27, 556},
      {"Top      Ctrl+home", 'T', 619, 557}}},
    {"Help", 53, 10, 2, {{"Help    F1", 'H', 559, 561}, {"About", 'A', 1030, 562}}},
};

}  // namespace

void BuildMenuTable(ReaderState& state) {
  for (int m = 1; m <= kMenuCount; ++m) {
    // Every slot is blanked first, including 0 and those past the menu's count, so a rebuild
    // leaves no old entry behind.
    for (int e = 0; e <= kMenuEntries; ++e)
      state.menuEntries[m][e] = MenuEntry{host::Space(kMenuEntryWidth), ' ', 0, 0, 0};
    // The constant table counts from 0 and the state from 1, hence the - 1 here and for the
    // entries below.
    const MenuSpec& spec = kMenus[m - 1];
    MenuTitle& title = state.menuTitles[m];
    title.text = host::PadRight(spec.title, kMenuTitleWidth);
    title.row = 1;
    title.column = spec.column;
    title.boxWidth = spec.width;
    title.entryCount = spec.count;
    for (int e = 1; e <= spec.count; ++e) {
      const EntrySpec& es = spec.entries[e - 1];
      // A separator keeps the blank entry set above, whose fourth field is 0 where a real entry
      // has 1.
      if (es.text == nullptr) continue;
      state.menuEntries[m][e] =
          MenuEntry{host::PadRight(es.text, kMenuEntryWidth), es.hot, es.code, 1, es.help};
    }
  }
}

// Returns 0 when the position is on no title.
int MenuTitleAt(const ReaderState& state, int row, int column) {
  for (int m = 1; m <= kMenuCount; ++m) {
    const MenuTitle& t = state.menuTitles[m];
    // The stored text is padded, so the blanks are trimmed to keep them from counting as part of
    // the title: File at column 2 answers to columns 2 to 5 only.
    const int length = static_cast<int>(host::RTrim(t.text).size());
    if (row == t.row && column >= t.column && column <= t.column + length - 1) return m;
  }
  return 0;
}

}  // namespace reader
