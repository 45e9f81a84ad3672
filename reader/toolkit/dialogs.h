// The dialog engine and the standard message box.
//
// A caller draws its dialog itself (DrawBox, labels, the button row text),
// fills ui.dialog[1 ... n] in focus order and calls RunDialog (n); then reads
// the values back.  It draws and runs it under a CentredBoxes (screen.h),
// which puts the 80 x 25 places of its controls in the middle of a larger
// screen.  Conventions of the drawn dialogs:
//   - a check box is a label beginning "[ ]"; its column is the blank between
//     the brackets, its value "X" or a blank;
//   - a radio group is one "( )" label per row from its row; its column is
//     the "("; the chosen option shows 0x04 between the parentheses; its
//     value is the chosen number as digits;
//   - a text field's column is its first cell, its value the text (200
//     characters at most; read back blank padded, to be trimmed); it takes
//     every typed code page 437 character (key::IsTyped), accented letters
//     included;
//   - the button row is the last control, its last button HELP; buttons of
//     width w lie at column + (b - 1) * 2 * w, each beginning "<" and ending
//     ">", the focused one with 0xAE and 0xAF; its value is the focused
//     button as digits.  The two rows in use are kThreeButtonRow (w = 10) and
//     kTwoButtonRow (w = 8).
//
// RunDialog returns the number of the button that ended the dialog (1 = OK);
// Enter gives the focused button, Esc the button before the last (CANCEL, or
// OK in a two-button row), F1 the last (HELP), a click on a button that one.
// A caller whose dialog has a HELP button shows its pop-up topic itself
// when HELP comes back (ShowPopupHelp) and repaints.
#pragma once

#include <string>
#include <string_view>

#include "reader/toolkit/command_codes.h"
#include "reader/toolkit/ui_context.h"

namespace zdt {

inline constexpr std::string_view kThreeButtonRow =
    "\xAE   OK   \xAF          < CANCEL >          <  HELP  >";
inline constexpr std::string_view kTwoButtonRow = "\xAE  OK  \xAF        < HELP >";

// DialogState values: how the focused control was left.  They are the codes
// of the keys that leave it, so a control may store the key it read.
namespace dialog_state {
constexpr int kStay = 0, kNext = key::kTab, kFinish = key::kEnter, kCancel = key::kEsc,
              kHelp = key::kF1, kPrevious = key::kShiftTab, kClick = key::kLeftClick;
}  // namespace dialog_state

int RunDialog(UiContext& ui, int n);

// How long a guarded question is shown before it takes an answer: longer
// than the gap between the clicks of a double or triple click, or between
// keys typed in one burst, and short enough not to be felt.
inline constexpr int kQuestionArmMs = 400;
// RunDialog for a question whose answer starts something the book chose (a
// program): only what the user does once the box is on the screen answers
// it.  The box is shown, whatever input came before is dropped, and so is
// everything that arrives in the first kQuestionArmMs: the rest of the
// click, double click or Enter Enter that opened the box cannot press a
// button in it.  A button held down since before it is shown presses
// nothing when it is let go.  The caller makes its default button (the
// value of the button row) one that starts nothing.
int RunGuardedDialog(UiContext& ui, int n);

// The controls, each editing until it is left; they set ui.dialogState.
// A field entered with text (by Tab or as the first control, not by a click
// into it) shows the text selected: the first key typed replaces it, and
// Backspace or Del removes it; an arrow key, Home or End keeps it.
std::string EditField(UiContext& ui, int row, int col, int width, int rows, std::string_view text);
std::string EditCheckBox(UiContext& ui, int row, int col, std::string_view value);
int EditRadioGroup(UiContext& ui, int row, int col, int count, int current);
int EditButtons(UiContext& ui, int row, int col, int width, int count, int current);

// The reader's message: the text with OK and HELP.  HELP shows the pop-up
// help topic; in every case the text window is repainted at the end
// (ui.textWindow->RepaintAfterBox), which removes the box.  Returns the button (1 OK,
// 2 HELP).
int MessageBoxHelp(UiContext& ui, std::string_view text, int topic);
// The same for a text too long for one line: it is broken at its line
// feeds and at blanks over several lines (at most five), the box growing
// with them.
int LongMessageBoxHelp(UiContext& ui, std::string_view text, int topic);

}  // namespace zdt
