// Every code the reader acts on, each named once.
//
// A code is what ReadKey gives for a key or a click, or what a menu entry
// gives when it is chosen; the main loop dispatches both alike.
//   - A character key gives its code page 437 code 1-255 (Ctrl+letter 1-26);
//     an extended key 500 + its scan code, or 1000 + it while Shift is held;
//     the mouse 2001 for a new press of the left button and 2002 while the
//     right button is held, 2003 and 2004 for a step of the wheel up and
//     down (namespace key).
//   - Most menu entries give the code of the key their label names.  The
//     commands that no key gives have codes of their own, which only the
//     menu table hands out; and the menu has results of its own that run no
//     command (namespace code).
#pragma once

namespace zdt {

namespace key {
constexpr int kCtrlC = 3, kCtrlF = 6, kCtrlG = 7, kBackspace = 8, kTab = 9, kEnter = 13;
constexpr int kCtrlS = 19, kCtrlT = 20, kCtrlY = 25, kEsc = 27, kSpace = 32;
constexpr int kAltE = 518, kAltS = 531, kAltF = 533, kAltH = 535, kAltC = 546, kAltV = 547,
              kAltN = 549;
constexpr int kF1 = 559, kF3 = 561, kF5 = 563, kF6 = 564, kF7 = 565, kF8 = 566, kF10 = 568;
constexpr int kHome = 571, kUp = 572, kPgUp = 573, kLeft = 575, kRight = 577, kEnd = 579;
constexpr int kDown = 580, kPgDn = 581, kIns = 582, kDel = 583, kCtrlHome = 619;
constexpr int kShiftTab = 1015, kShiftHome = 1071, kShiftUp = 1072, kShiftPgUp = 1073;
constexpr int kShiftLeft = 1075, kShiftRight = 1077, kShiftEnd = 1079, kShiftDown = 1080;
constexpr int kShiftPgDn = 1081, kShiftIns = 1082, kShiftF7 = 1090, kShiftF10 = 1093;
constexpr int kLeftClick = 2001, kRightHeld = 2002;
// One step of the mouse wheel, up (away from the user) and down.
constexpr int kWheelUp = 2003, kWheelDown = 2004;
// A terminal's bracketed paste: the pasted keys come between these two.
constexpr int kPasteStart = 2005, kPasteEnd = 2006;
// The notepad's own keys: undo, redo, by words, to the first and last line.
constexpr int kCtrlR = 18, kCtrlU = 21;
constexpr int kCtrlLeft = 615, kCtrlRight = 616, kCtrlEnd = 617;
// The keys of less and info, where the key table leaves the printable
// characters unused outside the notepad.
constexpr int kSlash = '/', kQuestion = '?', kLowerB = 'b', kLowerG = 'g', kUpperG = 'G';
constexpr int kLowerN = 'n', kLowerQ = 'q', kLowerI = 'i';
// The characters a user types: every code page 437 character from the
// blank on (below it lie Ctrl+letter and the keys of the control range).
constexpr int kFirstTyped = 32, kLastTyped = 255;
constexpr bool IsTyped(int code) { return code >= kFirstTyped && code <= kLastTyped; }
}  // namespace key

namespace code {
// No command: the main loop reads the next code.
constexpr int kNone = 0;
// The menu's own results: a title was clicked (the menu opens), a separator
// was chosen, the menu was left with Esc or by a click in the text window.
constexpr int kMenuOpened = 1;
constexpr int kMenuDisabled = 1024;
constexpr int kMenuCancelled = 1027;
// The commands that only a menu entry gives.
constexpr int kSave = 593;             // File > Save
constexpr int kAppendToNotepad = 903;  // Edit > Append to notepad
constexpr int kCreateBookmark = 904;   // Edit > Create BookMark
constexpr int kViewKeywords = 909;     // View > KeyWord Index
constexpr int kExit = 999;             // File > Exit
constexpr int kViewBookmarks = 1004;   // View > BookMarks
constexpr int kViewHistory = 1008;     // View > History
constexpr int kViewNotepad = 1016;     // View > NotePad
constexpr int kViewResults = 1018;     // View > Search Results
constexpr int kAbout = 1030;           // Help > About
// Commands that only a key of less and info gives (g, G): the first and the
// last line of the document.
constexpr int kFirstLine = 920;
constexpr int kLastLine = 921;
// i: go to an entry of the keyword index by its name.
constexpr int kGoToIndexEntry = 922;
}  // namespace code

}  // namespace zdt
