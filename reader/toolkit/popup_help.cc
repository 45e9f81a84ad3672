/*
 * Reads one help topic from a text file and shows it in a modal, scrollable window. ShowPopupHelp
 * gets its lines from ReadPopupTopic, which substitutes a fixed text when it collects nothing, so
 * the window has at least one row to draw. Each pass of the window's loop redraws the visible
 * rows, waits for one key or click, and then moves the first shown line or closes.
 */
#include "reader/toolkit/popup_help.h"

#include <algorithm>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/toolkit/screen.h"

namespace zdt {

namespace {

constexpr const char* kFallback[] = {
    "    Pop up help is not available",
    "",
    "The pop up help file (ZDTPOP.HLP) must",
    "in the same directory as the program",
    "file (ZDT.EXE).",
    "",
};

bool IsTopicLine(const std::string& line) {
  return line.size() >= 2 && line[0] == '\x1B' && line[1] == 'H';
}

}  // namespace

std::vector<std::string> ReadPopupTopic(const std::string& fileName, int topic) {
  std::vector<std::string> lines;
  std::string name = fileName;
  if (common::FileExists(name)) {
    // A file that vanishes or cannot be read between the test and the
    // reading shows the fall-back text like a missing one.
    try {
      host::TextInput file(name);
      enum { kSearching, kFound, kDone } state = kSearching;
      std::string line;
      // The limit is tested before ReadLine, so no further line is read once the list is full.
      while (state != kDone && static_cast<int>(lines.size()) < kPopupMaxLines &&
             file.ReadLine(line)) {
        if (IsTopicLine(line)) {
          // Mid counts from 1, so 3 skips ESC and H. A line with the wanted number starts the
          // topic or continues it; another number ends it only once it has been found.
          if (host::Val(host::Mid(line, 3)) == topic)
            state = kFound;
          else if (state == kFound)
            state = kDone;
        } else if (state == kFound) {
          lines.push_back(host::PadRight(line, kPopupLineWidth));
        }
      }
      file.Close();
    } catch (const host::RunError&) {
      // Drops lines read before the failure, so the fall-back replaces a partial topic instead of
      // following it.
      lines.clear();
    }
  }
  if (lines.empty())
    for (const char* text : kFallback) lines.push_back(host::PadRight(text, kPopupLineWidth));
  return lines;
}

void ShowPopupHelp(UiContext& ui, int topic) {
  BoxShown shown(ui);
  CentredBoxes centred(ui);
  ShowHint(ui, "Please wait");
  std::vector<std::string> lines = ReadPopupTopic(ui.popupHelpFile, topic);
  int count = static_cast<int>(lines.size());
  int v = count < kPopupVisibleRows ? count : kPopupVisibleRows;

  HidePointer(ui);
  DrawBox(ui, 4, 19, 42, v + 4, "HELP", 1);
  WriteInBox(ui, v + 5, 19, BoxSeparator(40));
  WriteInBox(ui, v + 6, 35, std::string(1, kFocusLeft) + "   OK   " + kFocusRight);
  ShowPointer(ui);
  // All lines fit. Otherwise v is 15, which puts the separator on row v + 5 = 20, where the lower
  // mark is drawn.
  if (count == v) {
    ShowHint(ui, "");
  } else {
    PutAt(ui, 4, 59, kArrowUp, kBarFore, kBoxBack);
    PutAt(ui, 20, 59, kArrowDown, kBarFore, kBoxBack);
    ShowHint(ui, "Hint: Use the arrow keys to scroll the help window");
  }

  // The 1-based number of the top line shown. It stays between 1 and count - v + 1, which keeps
  // the index below within lines.
  int first = 1;
  for (bool open = true; open;) {
    CursorOff(ui);
    for (int i = 0; i < v; ++i)
      WriteInBox(ui, 5 + i, 20, lines[static_cast<size_t>(first - 1) + static_cast<size_t>(i)]);
    int k = ReadKey(ui, v + 6, 36);
    switch (k) {
      case key::kEnter:
      case key::kEsc:
        open = false;
        break;
      case key::kDown:
        if (count >= first + v) ++first;
        break;
      case key::kUp:
        if (first > 1) --first;
        break;
      case key::kWheelDown:
        // Stops at the same last position as the Down key; a text that fits stays at 1.
        first = std::max(first, std::min(first + kWheelLines, count - v + 1));
        break;
      case key::kWheelUp:
        first = std::max(1, first - kWheelLines);
        break;
      case key::kLeftClick: {
        int pr = PointerRow(ui), pc = PointerColumn(ui);
        if (pr == 4 && pc == 59 && first > 1)
          --first;
        else if (pr == 20 && pc == 59 && first + v < count)
          ++first;
        else if (pr == v + 6 && pc >= 35 && pc <= 44)
          open = false;
        break;
      }
      default:
        break;
    }
  }
  CursorOff(ui);
  ShowHint(ui, "");
}

}  // namespace zdt
