#include "reader/toolkit/dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/basic_text.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"

namespace zdt {

namespace {

using namespace dialog_state;

// The number a control value holds in its first digit (0 when none).
int FirstDigit(const std::string& value) {
  // Just one digit is read: "2" gives 2 and "x" gives 0, which the users of this function treat as
  // out of range and replace by 1.
  if (value.empty() || value[0] < '0' || value[0] > '9') return 0;
  return value[0] - '0';
}

std::string Digits(int n) { return std::to_string(n); }

// The cursor on a control's cell while it reads a key.  The controls show
// it themselves, in every insert mode, so the focus is always visible and a
// field's own insert flag decides its shape.
int ReadControlKey(UiContext& ui, int row, int col, int insert) {
  // Placed again for every read, so the painting done between two keys need not preserve the
  // cursor.
  CursorOn(ui, row, col, insert);
  return ReadKey(ui, 0, 0);
}

}  // namespace

std::string EditCheckBox(UiContext& ui, int row, int col, std::string_view value) {
  // Anything but exactly "X" starts as a blank, so a malformed value comes back normalized to one
  // character.
  char mark = value == "X" ? 'X' : ' ';
  for (;;) {
    WriteInBox(ui, row, col, std::string(1, mark));
    int k = ReadControlKey(ui, row, col, 1);
    switch (k) {
      case key::kEnter:
        // Enter marks the box as well as finishing, so it never leaves the box blank. Esc keeps
        // whatever mark is showing.
        mark = 'X';
        ui.dialogState = kFinish;
        break;
      case key::kEsc:
        ui.dialogState = kCancel;
        break;
      case key::kSpace:
        mark = mark == 'X' ? ' ' : 'X';
        break;
      case 'X':
      case 'x':
        mark = 'X';
        break;
      case key::kDel:
        mark = ' ';
        break;
      case key::kTab:
      case key::kRight:
      case key::kDown:
        ui.dialogState = kNext;
        break;
      case key::kShiftTab:
      case key::kLeft:
      case key::kUp:
        ui.dialogState = kPrevious;
        break;
      case key::kLeftClick:
        ui.dialogState = kClick;
        break;
      // F1 ends up here: the key is used up and the box keeps the focus.
      default:
        break;
    }
    if (ui.dialogState != kStay) break;
  }
  // The loop paints before it reads, so a mark set by the leaving key (Enter) is first drawn here.
  WriteInBox(ui, row, col, std::string(1, mark));
  return std::string(1, mark);
}

int EditRadioGroup(UiContext& ui, int row, int col, int count, int current) {
  // With three options, both 0 and 9 start on option 1.
  int chosen = current < 1 || current > count ? 1 : current;
  for (;;) {
    // Every row is written each time round, which wipes the mark from the option just left.
    for (int i = 1; i <= count; ++i)
      PutAt(ui, row + i - 1, col + 1, i == chosen ? kRadioMark : ' ', kBarFore, kBoxBack);
    int k = ReadControlKey(ui, row + chosen - 1, col + 1, 1);
    switch (k) {
      case key::kUp:
        // Wraps at the ends: with three options, Up from 1 gives 3 and Down from 3 gives 1.
        chosen = chosen == 1 ? count : chosen - 1;
        break;
      case key::kDown:
        chosen = chosen == count ? 1 : chosen + 1;
        break;
      case key::kEnter:
      case key::kTab:
      case key::kEsc:
      case key::kShiftTab:
      case key::kF1:
      case key::kLeftClick:
        ui.dialogState = k;
        break;
      // Up and Down move inside the group, so Right and Left are the arrows that leave it.
      case key::kRight:
        ui.dialogState = kNext;
        break;
      case key::kLeft:
        ui.dialogState = kPrevious;
        break;
      default:
        break;
    }
    if (ui.dialogState != kStay) break;
  }
  for (int i = 1; i <= count; ++i)
    PutAt(ui, row + i - 1, col + 1, i == chosen ? kRadioMark : ' ', kBarFore, kBoxBack);
  return chosen;
}

namespace {

// The brackets of a button row, the focused button's as 0xAE and 0xAF.
void PaintButtons(UiContext& ui, int row, int col, int width, int count, int focused) {
  auto first = [&](int b) { return col + (b - 1) * 2 * width; };
  for (int b = 1; b <= count; ++b) {
    WriteInBox(ui, row, first(b), "<");
    WriteInBox(ui, row, first(b) + width - 1, ">");
  }
  WriteInBox(ui, row, first(focused), std::string(1, kFocusLeft));
  WriteInBox(ui, row, first(focused) + width - 1, std::string(1, kFocusRight));
}

}  // namespace

int EditButtons(UiContext& ui, int row, int col, int width, int count, int current) {
  int focused = current < 1 || current > count ? 1 : current;
  auto first = [&](int b) { return col + (b - 1) * 2 * width; };
  for (;;) {
    PaintButtons(ui, row, col, width, count, focused);
    int k = ReadControlKey(ui, row, first(focused) + width / 2 - 1, 1);
    switch (k) {
      case key::kTab:
        if (focused == count)
          ui.dialogState = kNext;
        else
          ++focused;
        break;
      case key::kShiftTab:
        if (focused == 1)
          ui.dialogState = kPrevious;
        else
          --focused;
        break;
      case key::kRight:
        focused = focused == count ? 1 : focused + 1;
        break;
      case key::kLeft:
        focused = focused == 1 ? count : focused - 1;
        break;
      case key::kDown:
        ui.dialogState = kNext;
        break;
      case key::kUp:
        ui.dialogState = kPrevious;
        break;
      case key::kEnter:
      case key::kEsc:
      case key::kF1:
      case key::kLeftClick:
        ui.dialogState = k;
        break;
      default:
        break;
    }
    if (ui.dialogState != kStay) break;
  }
  PaintButtons(ui, row, col, width, count, focused);
  return focused;
}

std::string EditField(UiContext& ui, int row, int col, int width, int rows, std::string_view text) {
  if (width < 1) width = 1;
  if (rows < 1) rows = 1;
  std::string work = host::PadRight(text, static_cast<long>(width) * rows);
  // Editing position: row r (0-based) and column c (0-based) in the field.
  int r = 0, c = 0;
  const int cursorRow = CursorRow(ui), cursorColumn = CursorColumn(ui);
  const bool clickedInto = cursorRow >= row && cursorRow < row + rows && cursorColumn >= col &&
                           cursorColumn < col + width;
  if (clickedInto) {
    r = cursorRow - row;
    c = cursorColumn - col;
  }
  // A field entered with text, and not by a click into it (or Up, which
  // stays in it), holds that text selected, as input lines do: what is
  // typed first replaces it (Backspace and Del remove it), a key that moves
  // the cursor keeps it.
  bool selected = !clickedInto && work.find_first_not_of(' ') != std::string::npos;
  bool insert = true;
  auto at = [&](int rr, int cc) -> char& { return work[static_cast<size_t>(rr) * static_cast<size_t>(width) + static_cast<size_t>(cc)]; };
  auto removeAt = [&](int rr, int cc) {
    for (int k = cc; k < width - 1; ++k) at(rr, k) = at(rr, k + 1);
    at(rr, width - 1) = ' ';
  };
  auto paint = [&] {
    for (int i = 0; i < rows; ++i) {
      const std::string text = work.substr(static_cast<size_t>(i) * static_cast<size_t>(width), static_cast<size_t>(width));
      WriteInBox(ui, row + i, col, text);
      // The selection: the text without the blanks after it, reversed.
      const size_t end = selected ? host::RTrim(text).size() : 0;
      if (end > 0) WriteAt(ui, row + i, col, text.substr(0, end), kBoxBack, kBarFore);
    }
  };
  for (;;) {
    paint();
    int k = ReadControlKey(ui, row + r, col + c, insert ? 1 : 0);
    if (selected) {
      selected = false;
      if (key::IsTyped(k) || k == key::kBackspace || k == key::kDel) {
        work.assign(work.size(), ' ');
        r = c = 0;
        if (!key::IsTyped(k)) continue;
      }
    }
    if (key::IsTyped(k)) {
      if (insert) {
        for (int j = width - 1; j > c; --j) at(r, j) = at(r, j - 1);
      }
      at(r, c) = static_cast<char>(k);
      if (c < width - 1) {
        ++c;
      } else if (r < rows - 1) {
        ++r;
        c = 0;
      }
      continue;
    }
    switch (k) {
      case key::kBackspace:
        if (insert) {
          if (c > 0) {
            removeAt(r, c - 1);
            --c;
          }
        } else {
          int oldR = r, oldC = c;
          if (c > 0) {
            --c;
          } else if (r > 0) {
            --r;
            c = width - 1;
          }
          at(oldR, oldC) = ' ';
        }
        break;
      case key::kDel:
        removeAt(r, c);
        break;
      case key::kLeft:
        if (c > 0) {
          --c;
        } else if (r > 0) {
          --r;
          c = width - 1;
        }
        break;
      case key::kRight:
        if (c < width - 1) {
          ++c;
        } else if (r < rows - 1) {
          ++r;
          c = 0;
        }
        break;
      case key::kHome:
        c = 0;
        break;
      case key::kEnd: {
        int last = -1;
        for (int j = width - 2; j >= 0; --j)
          if (at(r, j) != ' ') {
            last = j;
            break;
          }
        c = last + 1;
        break;
      }
      case key::kIns:
        insert = !insert;
        break;
      case key::kEnter:
        if (r == rows - 1) {
          ui.dialogState = kFinish;
        } else {
          ++r;
          c = 0;
        }
        break;
      case key::kTab:
      case key::kEsc:
      case key::kShiftTab:
      case key::kF1:
      case key::kLeftClick:
        ui.dialogState = k;
        break;
      case key::kDown:
        if (r == rows - 1)
          ui.dialogState = kNext;
        else
          ++r;
        break;
      case key::kUp:
        if (r == 0) {
          // Keeps the focus; editing starts again at the first cell.
          PlaceCursor(ui, row, col);
          paint();
          return work;
        }
        --r;
        break;
      default:
        break;
    }
    if (ui.dialogState != kStay) break;
  }
  selected = false;
  paint();
  return work;
}

namespace {

// The controls' values drawn into the dialog.  The cursor is left where it
// stands after the last write, as after the original screen's painting:
// never inside a field, so editing starts at a field's first cell unless a
// click puts the cursor elsewhere.
void PaintControls(UiContext& ui, int n) {
  int endRow = 1, endCol = 1;
  for (int i = 1; i <= n; ++i) {
    const DialogControl& c = ui.dialog[i];
    switch (c.kind) {
      case 'X':
        WriteInBox(ui, c.row, c.column, c.value == "X" ? "X" : " ");
        endRow = c.row;
        endCol = c.column + 1;
        break;
      case 'B': {
        int rows = c.count < 1 ? 1 : c.count;
        std::string text = host::PadRight(c.value, static_cast<long>(c.width) * rows);
        for (int r = 0; r < rows; ++r)
          WriteInBox(ui, c.row + r, c.column,
                     text.substr(static_cast<size_t>(r) * static_cast<size_t>(c.width), static_cast<size_t>(c.width)));
        endRow = c.row + rows - 1;
        endCol = c.column + c.width;
        break;
      }
      case 'R': {
        int chosen = FirstDigit(c.value);
        if (chosen < 1 || chosen > c.count) chosen = 1;
        PutAt(ui, c.row + chosen - 1, c.column + 1, kRadioMark, kBarFore, kBoxBack);
        endRow = c.row + chosen - 1;
        endCol = c.column + 2;
        break;
      }
      default:
        break;
    }
  }
  PlaceCursor(ui, endRow, endCol);
}

// The focused control edits until it is left (ui.dialogState says how);
// arrival is how the focus came to it (kNext forwards, kPrevious
// backwards, 0 otherwise), which decides the button a button row starts on.
void EditControl(UiContext& ui, DialogControl& c, int arrival) {
  switch (c.kind) {
    case 'X':
      c.value = EditCheckBox(ui, c.row, c.column, c.value);
      break;
    case 'R':
      c.value = Digits(EditRadioGroup(ui, c.row, c.column, c.count, FirstDigit(c.value)));
      break;
    case 'B':
      c.value = EditField(ui, c.row, c.column, c.width, c.count, c.value);
      break;
    case 'O': {
      int current = FirstDigit(c.value);
      // Arrival outranks the stored number: with three buttons and "2" stored, coming forwards
      // starts on 1 and backwards on 3. With arrival 0, as after a click that hit nothing, the
      // stored button is kept.
      if (arrival == kNext) current = 1;
      if (arrival == kPrevious) current = c.count;
      c.value = Digits(EditButtons(ui, c.row, c.column, c.width, c.count, current));
      break;
    }
    default:
      ui.dialogState = kNext;  // an unknown kind is passed over
      break;
  }
}

// A click at (pr, pc) on control t: the control takes it (a field places the
// cursor there, a check box toggles, a radio group chooses the option
// clicked, a button row the button); false when the click missed it.
// button is set to the button clicked, else left alone.
bool ClickControl(UiContext& ui, DialogControl& t, int pr, int pc, int& button) {
  switch (t.kind) {
    case 'B': {
      int rows = t.count < 1 ? 1 : t.count;
      if (pr < t.row || pr > t.row + rows - 1 || pc < t.column || pc > t.column + t.width - 1)
        return false;
      PlaceCursor(ui, pr, pc);
      return true;
    }
    case 'X':
      if (pr != t.row || pc < t.column || pc > t.column + t.width) return false;
      t.value.assign(1, t.value == "X" ? ' ' : 'X');
      return true;
    case 'R':
      if (pr < t.row || pr > t.row + t.count - 1 || pc < t.column || pc > t.column + t.width - 1)
        return false;
      t.value = Digits(pr - t.row + 1);
      return true;
    case 'O':
      for (int b = 1; b <= t.count; ++b) {
        int first = t.column + (b - 1) * 2 * t.width;
        if (pr == t.row && pc >= first && pc <= first + t.width) {
          t.value = Digits(b);
          button = b;
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

int RunDialog(UiContext& ui, int n) {
  // An empty table counts as OK and reads no key.
  if (n < 1) return 1;
  if (n > kMaxDialogControls) n = kMaxDialogControls;
  BoxShown shown(ui);
  auto& table = ui.dialog;
  CursorOff(ui);
  PaintControls(ui, n);

  int focus = 1, result = 0;
  int arrival = 0;  // how the focus came to the control: kNext, kPrevious or 0
  // Taken from the last entry whatever has the focus, because Enter, Esc and F1 in other controls
  // also need its value or count.
  DialogControl& buttons = table[n];
  while (result == 0) {
    // Without this, the state left by the previous control would make the next one return after
    // its first command key.
    ui.dialogState = kStay;
    EditControl(ui, table[focus], arrival);
    arrival = 0;
    switch (ui.dialogState) {
      case kNext:
        focus = focus == n ? 1 : focus + 1;
        arrival = kNext;
        break;
      case kPrevious:
        focus = focus == 1 ? n : focus - 1;
        arrival = kPrevious;
        break;
      case kFinish:
        // EditControl has stored the button from the last visit to the row, so Enter in another
        // control gives that button.
        result = FirstDigit(buttons.value);
        if (result < 1) result = 1;
        break;
      case kCancel:
        if (buttons.count > 1) {
          // Stored as well as returned, so the table agrees with the result.
          buttons.value = Digits(buttons.count - 1);
          result = buttons.count - 1;
        } else {
          result = 1;
        }
        break;
      case kHelp:
        result = buttons.count;
        break;
      case kClick: {
        // The first control under the pointer takes the click and the
        // focus; a button clicked ends the dialog.
        const int pr = PointerRow(ui), pc = PointerColumn(ui);
        for (int i = 1; i <= n; ++i) {
          // result is passed as the button number: a hit on a button makes it nonzero and ends the
          // loop, while other hits leave it 0. A click that misses everything changes neither
          // focus nor values.
          if (!ClickControl(ui, table[i], pr, pc, result)) continue;
          if (table[i].kind != 'O') focus = i;
          break;
        }
        break;
      }
      default:
        break;
    }
  }
  CursorOff(ui);
  return result;
}

int RunGuardedDialog(UiContext& ui, int n) {
  // The box as it will take its answer, its default button marked.
  const DialogControl& buttons = ui.dialog[n];
  if (buttons.kind == 'O') {
    const int focused = FirstDigit(buttons.value);
    PaintButtons(ui, buttons.row, buttons.column, buttons.width, buttons.count,
                 focused < 1 || focused > buttons.count ? 1 : focused);
  }
  CursorOff(ui);
  host::DisplayBackend& device = ui.backend;
  device.Present();
  const long long armed = device.ClockMs() + kQuestionArmMs;
  device.DiscardInput();
  // Every wait ends with input or at the moment the box is armed: what
  // came before that moment goes.
  for (long long now = device.ClockMs(); now < armed; now = device.ClockMs()) {
    device.WaitForInput(static_cast<int>(armed - now));
    if (device.ClockMs() < armed) device.DiscardInput();
  }
  return RunDialog(ui, n);
}

namespace {

// The message box around lines (each at most 76 characters), from row 9.
int MessageBoxOfLines(UiContext& ui, const std::vector<std::string>& lines, int topic) {
  // The caller's dialog table survives the message.
  auto saved = ui.dialog;
  CentredBoxes centred(ui);
  HidePointer(ui);
  int len = 0;
  for (const std::string& line : lines) len = std::max(len, static_cast<int>(line.size()));
  const int extra = static_cast<int>(lines.size()) - 1;
  int w = len < 24 ? 26 : len;
  DrawBox(ui, 9, 39 - w / 2, w + 4, 7 + extra, "", 1);
  for (size_t i = 0; i < lines.size(); ++i)
    WriteInBox(ui, 11 + static_cast<int>(i), 41 - static_cast<int>(lines[i].size()) / 2, lines[i]);
  WriteInBox(ui, 13 + extra, 39 - w / 2, BoxSeparator(w + 2));
  WriteInBox(ui, 14 + extra, 28, kTwoButtonRow);
  ShowPointer(ui);
  ui.dialog[1] = DialogControl{'O', 14 + extra, 28, 8, 2, "1"};
  int result = RunDialog(ui, 1);
  ui.dialog = saved;
  ScreenPlaces places(ui);
  if (result == 2) {
    if (ui.textWindow != nullptr) ui.textWindow->RepaintAfterBox();
    ShowPopupHelp(ui, topic);
  }
  if (ui.textWindow != nullptr) ui.textWindow->RepaintAfterBox();
  return result;
}

}  // namespace

int MessageBoxHelp(UiContext& ui, std::string_view text, int topic) {
  return MessageBoxOfLines(ui, {std::string(text.substr(0, 76))}, topic);
}

int LongMessageBoxHelp(UiContext& ui, std::string_view text, int topic) {
  // Broken at each line feed, and into lines of at most 76 characters: at
  // the last blank that fits, unless that would leave the line less than
  // two-thirds full (a long file name is broken instead); at most five lines.
  constexpr size_t kWidth = 76;
  std::vector<std::string> lines;
  std::string rest(text);
  while (!rest.empty() && lines.size() < 5) {
    size_t cut = std::min(rest.size(), rest.find('\n'));
    if (cut > kWidth) {
      cut = rest.rfind(' ', kWidth);
      if (cut == std::string::npos || cut < kWidth * 2 / 3) cut = kWidth;
    }
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\n')) rest.erase(0, 1);
  }
  if (lines.empty()) lines.emplace_back();
  return MessageBoxOfLines(ui, lines, topic);
}

}  // namespace zdt
