// The screen toolkit's share of the reader's state.
//
// One UiContext lives for the whole run, inside the reader's state object,
// and is passed by reference to every screen routine.  It owns the screen
// model and holds the display backend (the terminal, or the headless one of
// the tests), the flags that the reader and the toolkit share, the dialog
// control table, and the text window (text_window.h) through which the
// toolkit asks the reader to repaint what it owns.  The toolkit knows
// nothing of documents: everything about the text window comes in through
// that interface.
//
// What the reader supplies:
//   - textWindow: ReadKey calls its IdleRepaint when no key is waiting, no
//     menu is operated, no dialog or pop-up help is shown and redrawPending
//     is set, and clears redrawPending afterwards; MessageBoxHelp and the
//     callers of ShowPopupHelp call its RepaintAfterBox to remove their
//     boxes.  None: nothing is repainted.
//   - popupHelpFile: the full name of ZDTPOP.HLP found at start-up.
//   - onTerminate (optional): what to do before the program ends because it
//     was asked to from outside (SIGTERM, SIGINT, SIGHUP: that signal), or
//     by q while the terminal was too small to show it (0), e.g. keep the
//     notes for the next run.  The terminal is restored afterwards.
//   - commandCode / lastKey: kept up to date by the main loop and dispatch,
//     shown by the critical-error screen.
//   - mousePresent: 1 when MouseReset answered at start-up (StartScreen sets
//     it); the other mouse routines are used only then.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/mouse_keyboard.h"
#include "host/display_backend.h"
#include "host/screen_model.h"
#include "reader/toolkit/text_window.h"

namespace zdt {

constexpr int kMaxDialogControls = 8;
constexpr int kDialogValueLength = 200;

// One control of a dialog (records 1 ... 8 are used, in focus order).
struct DialogControl {
  char kind = ' ';  // 'B' text field, 'X' check box, 'R' radio group, 'O' button row
  int row = 0;
  int column = 0;     // field: first cell; check box: mark cell; radio: "("; buttons: first "<"
  int width = 0;      // field: characters per row; check box / radio: clickable label width;
                      // buttons: width of one button
  int count = 0;      // field: rows; radio: options; buttons: number of buttons; check box: 0
  std::string value;  // field: text; check box: "X" or " "; radio / buttons: a number as digits
};

struct UiContext {
  // Attaches the screen to the backend and hooks the termination action.
  explicit UiContext(host::DisplayBackend& display);
  UiContext(const UiContext&) = delete;
  UiContext& operator=(const UiContext&) = delete;

  host::MouseDriver& Mouse() { return backend.Mouse(); }

  host::ScreenModel screen;
  host::DisplayBackend& backend;
  // The size the reader lays its screen out on (SetScreenSize): the menu
  // bar on row 1, the hint line on the last row, the text window between.
  // 80 x 25, the PC's screen, until it is told the terminal's.
  int rows = host::kScreenRows;
  int columns = host::kScreenColumns;
  // Where the boxes drawn for the PC's screen stand on this one: the cells
  // added to their rows and columns while a CentredBoxes lives (screen.h).
  // 0, 0 for everything laid out to the terminal (menu bar, text window,
  // hint line) and on an 80 x 25 screen.
  int originRow = 0;
  int originColumn = 0;

  int mousePresent = 0;   // MousePresent
  int menuMode = 0;       // MenuMode: a menu is being operated (set by the menus)
  int redrawPending = 0;  // RedrawPending: repaint the text window when idle
  int insertMode = 1;     // InsertMode of the notepad: 1 insert, 0 overwrite
  // Dialogs and pop-up help windows being shown.  The idle repaint waits
  // while one is up: it would paint the text window over the box, and the
  // box's owner repaints the text window when it closes anyway.
  int boxesShown = 0;
  int errorFlag = 0;      // ErrorFlag: 99 after a failed guarded operation
  int dialogState = 0;    // DialogState: how the focused control was left
  int commandCode = 0;    // CommandCode of the main loop
  int lastKey = 0;        // LastKey kept by the dispatcher

  std::string popupHelpFile;  // PopupHelpFile

  // Dialog control table; element 0 is not used.
  std::array<DialogControl, kMaxDialogControls + 1> dialog;

  TextWindow* textWindow = nullptr;
  std::function<void(int)> onTerminate;
  // The terminal has another size than the screen is laid out on (and one
  // that can show it): the reader lays its screen out anew and draws it.
  // ReadKey calls it only while no menu, dialog or help window is up; one
  // that is up keeps the old layout until it closes.
  std::function<void(host::GridSize)> onScreenSize;
};

}  // namespace zdt
