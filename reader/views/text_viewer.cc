/*
 * Draws the window of document text with its frame, scroll bar, selection and match highlight, and
 * turns viewer keys and mouse input into cursor moves and scrolling. The state they share is the
 * View: handlers change cursorLine, cursorCol or topLine, then call ScrollTextWindow to redraw the
 * text, or UpdateCursor when the cursor and scroll thumb alone have moved. ScrollTextWindow brings
 * topLine back into range and derives bottomLine from it, so code that sets topLine directly has
 * to call it afterwards. Lines, columns and screen positions count from 1, and the window shows
 * textRows + 1 lines.
 */
#include "reader/views/text_viewer.h"

#include <algorithm>
#include <string>

#include "common/mouse_keyboard.h"
#include "host/basic_text.h"
#include "reader/core/document_cursor.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"
#include "reader/views/menus.h"
#include "reader/views/navigation.h"

namespace zdt {

namespace {

// The column just after the text, which holds the scroll bar: with textLeft 2 and textWidth 78 the
// text fills columns 2 to 79 and this is 80.
int RightFrameColumn(const ReaderState& state) {
  return state.view.textLeft + state.view.textWidth;
}
// Inclusive, so the window has one row more than textRows: with textTop 3 and textRows 20 it
// covers rows 3 to 23, which is 21 rows.
int LastWindowRow(const ReaderState& state) { return state.view.textTop + state.view.textRows; }

// The visible part of a document line: its first TextWidth characters.
std::string VisibleText(const ReaderState& state, int line) {
  // The padding matters as much as the cut: a short line written over a longer one must also wipe
  // the rest of its row.
  return host::PadRight(host::Left(state.document.Line(line), state.view.textWidth),
                        state.view.textWidth);
}

// Two characters are held back for the blanks DrawTextFrame puts around the title; the max keeps a
// very narrow window from asking for a negative length.
std::string ShownTitle(const ReaderState& state) {
  return host::Left(state.moduleTitle, std::max(0, state.view.textWidth - 2));
}

// Wipes the window rows after the one showing lastLine. With textTop 3, topLine 1 and lastLine 4
// it starts at row 7. For an empty document bottomLine is 0, so it starts at textTop and blanks
// the whole window.
void BlankRowsBelow(ReaderState& state, int lastLine) {
  for (int row = state.view.textTop + lastLine - state.view.topLine + 1;
       row <= LastWindowRow(state); ++row)
    WriteAt(state.ui, row, state.view.textLeft, host::Space(state.view.textWidth), kTextFore,
            kTextBack);
}

// The rows between the menu bar and the hint line in the start-up colours.
void ClearWindowRows(ReaderState& state) {
  for (int row = 2; row < state.ui.rows; ++row) WriteAt(state.ui, row, 1, host::Space(state.ui.columns), 7, 0);
}

}  // namespace

void SetScreenSize(ReaderState& state, int rows, int columns) {
  // Asked before the size fields change and used after them: a window at its default geometry is
  // reset for the new screen, while any other geometry is left as it is.
  const bool wasDefault = state.view.HasDefaultGeometry();
  const host::GridSize size{rows, columns};
  if (state.ui.screen.Size() != size) state.ui.screen.Resize(size);
  state.ui.rows = rows;
  state.ui.columns = columns;
  state.view.screenRows = rows;
  state.view.screenColumns = columns;
  if (wasDefault) state.view.ResetGeometry();
}

void LayOutScreen(ReaderState& state, int rows, int columns) {
  UiContext& ui = state.ui;
  // The hint stays what it was.
  const std::string hint = host::RTrim(ui.screen.RowText(ui.rows));
  // The hint has to be read before this call, since ui.rows still names the old last row there and
  // the screen is cleared further down.
  SetScreenSize(state, rows, columns);
  HidePointer(ui);
  ClearScreen(ui, 7, 0);
  // The cleared screen has no thumb; 0 tells UpdateCursor that there is no old one to paint over
  // with the track.
  state.view.thumbRow = 0;
  DrawMenuBar(state);
  KeepCursorInView(state.document, state.view);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  PutHint(ui, hint);
  UpdateCursor(state);
  ShowPointer(ui);
}

void DrawTextFrame(ReaderState& state) {
  UiContext& ui = state.ui;
  CursorOff(ui);
  // A window of another size leaves the old frame and text outside the new
  // one: the rows between the menu bar and the hint line get the start-up
  // colours back first.
  View& view = state.view;
  // The frame fields hold the geometry last drawn, so a redraw at the same place and size skips
  // the clearing and its loss of the text.
  if (view.frameTop != view.textTop || view.frameLeft != view.textLeft || view.frameRows != view.textRows ||
      view.frameWidth != view.textWidth) {
    ClearWindowRows(state);
    view.thumbRow = 0;
  }
  view.frameTop = view.textTop;
  view.frameLeft = view.textLeft;
  view.frameRows = view.textRows;
  view.frameWidth = view.textWidth;
  const int left = state.view.textLeft - 1;
  const int right = RightFrameColumn(state);
  const int last = LastWindowRow(state);
  // The left side is plain frame, but the right side is the scroll bar: an up arrow on the first
  // text row, a down arrow on the last and track between them. ScrollBarClick relies on these same
  // rows.
  for (int row = state.view.textTop; row <= last; ++row)
    PutAt(ui, row, left, kFrameVertical, kTextFore, kTextBack);
  PutAt(ui, state.view.textTop, right, kArrowUp, kTextFore, kTextBack);
  for (int row = state.view.textTop + 1; row <= last - 1; ++row)
    PutAt(ui, row, right, kScrollTrack, kTextFore, kTextBack);
  PutAt(ui, last, right, kArrowDown, kTextFore, kTextBack);
  const std::string rule = host::RepeatChar(state.view.textWidth, kFrameHorizontal);
  WriteAt(ui, last + 1, left, std::string(1, kFrameBottomLeft) + rule + kFrameBottomRight,
          kTextFore, kTextBack);
  WriteAt(ui, state.view.textTop - 1, left, std::string(1, kFrameTopLeft) + rule + kFrameTopRight,
          kTextFore, kTextBack);
  const std::string title = ShownTitle(state);
  // Over the middle of the frame (column 40 of 80 for the default window).
  const int column = (left + right) / 2 - 1 - static_cast<int>(title.size()) / 2;
  // Written after the top rule because it replaces part of it. With left 1, right 80 and a title
  // of 10 characters, column is 40 - 1 - 5 = 34, so the title itself stands in columns 35 to 44.
  WriteAt(ui, state.view.textTop - 1, column, " " + title + " ", kBarFore, kBarBack);
}

// Moves the window by delta lines and redraws its text; a delta of 0 is the usual way to repaint
// after a change to the view.
void ScrollTextWindow(ReaderState& state, int delta) {
  HidePointer(state.ui);
  state.view.topLine += delta;
  const int lineCount = state.document.LineCount();
  if (state.view.topLine > lineCount - state.view.textRows)
    state.view.topLine = lineCount - state.view.textRows;
  if (state.view.topLine < 1) state.view.topLine = 1;
  state.view.bottomLine = std::min(state.view.topLine + state.view.textRows, lineCount);
  // A selection replaces both line colours and match highlight. Otherwise DrawMatch comes after
  // the text, as it paints over it.
  if (state.view.selectionActive) {
    DrawSelection(state);
  } else {
    for (int i = state.view.topLine; i <= state.view.bottomLine; ++i)
      WriteAt(state.ui, state.view.textTop + i - state.view.topLine, state.view.textLeft,
              VisibleText(state, i), state.document.Colour(i), kTextBack);
    BlankRowsBelow(state, state.view.bottomLine);
    DrawMatch(state);
  }
  UpdateCursor(state);
  ShowPointer(state.ui);
}

// Highlights the match in the bar colours. It is taken to start at cursorCol, so nothing is drawn
// once the cursor is on another line or the match is out of the window.
void DrawMatch(ReaderState& state) {
  const View& view = state.view;
  if (view.matchLength <= 0 || view.matchLine != view.cursorLine || view.matchLine < view.topLine ||
      view.matchLine > view.bottomLine)
    return;
  // Clips the highlight at the window's right edge: with cursorCol 75, matchLength 8 and textWidth
  // 78, last is 78 and four characters are painted.
  const int last = std::min(view.cursorCol + view.matchLength - 1, view.textWidth);
  if (last < view.cursorCol) return;
  WriteAt(state.ui, view.textTop + view.matchLine - view.topLine, view.textLeft + view.cursorCol - 1,
          host::Mid(VisibleText(state, view.matchLine), view.cursorCol, last - view.cursorCol + 1), kBarFore,
          kBarBack);
}

void EndMatch(ReaderState& state) {
  if (state.view.matchLength == 0) return;
  // Cleared before the redraw, or ScrollTextWindow would paint the highlight again through
  // DrawMatch.
  state.view.matchLength = 0;
  if (state.view.matchLine >= state.view.topLine && state.view.matchLine <= state.view.bottomLine)
    ScrollTextWindow(state, 0);
}

// Moves the scroll thumb and the text cursor to match cursorLine and cursorCol, without redrawing
// text.
void UpdateCursor(ReaderState& state) {
  const int lines = std::max(1, state.document.LineCount());
  const int thumb =
      state.view.textTop + 1 + (state.view.textRows - 2) * state.view.cursorLine / lines;
  const int right = RightFrameColumn(state);
  if (state.view.thumbRow > 0 && state.view.thumbRow != thumb)
    PutAt(state.ui, state.view.thumbRow, right, kScrollTrack, kTextFore, kTextBack);
  PutAt(state.ui, thumb, right, ' ', kTextFore, kTextBack);
  state.view.thumbRow = thumb;
  CursorOn(state.ui, state.view.textTop + state.view.cursorLine - state.view.topLine,
           state.view.textLeft + state.view.cursorCol - 1, state.ui.insertMode);
}

void DrawSelection(ReaderState& state) {
  int line1, col1, line2, col2;
  GetSelectionRange(state.view, line1, col1, line2, col2);
  const int width = state.view.textWidth;
  // Line by line: the selected span in reverse, the rest in the window's
  // colours (line colours are not used while a selection is shown).
  for (int i = state.view.topLine; i <= state.view.bottomLine; ++i) {
    int first = 1, last = 0;  // selected columns of this line; empty when last < first
    if (i >= line1 && i <= line2) {
      if (line1 == line2) {
        first = col1;
        last = col2;
      } else if (i == line1) {
        first = col1;
        last = width;
      } else if (i == line2) {
        last = col2;
      } else {
        last = width;
      }
    }
    first = std::max(first, 1);
    last = std::min(last, width);
    const std::string text = VisibleText(state, i);
    const int row = state.view.textTop + i - state.view.topLine;
    if (last < first) {
      WriteAt(state.ui, row, state.view.textLeft, text, kTextFore, kTextBack);
      continue;
    }
    // Three pieces side by side: before, inside and after the span. The first is empty when the
    // span starts in column 1, the last when it reaches the full width.
    WriteAt(state.ui, row, state.view.textLeft, host::Left(text, first - 1), kTextFore, kTextBack);
    WriteAt(state.ui, row, state.view.textLeft + first - 1,
            host::Mid(text, first, last - first + 1), kBarFore, kBarBack);
    WriteAt(state.ui, row, state.view.textLeft + last, host::Mid(text, last + 1), kTextFore,
            kTextBack);
  }
  BlankRowsBelow(state, state.view.bottomLine);
}

void RepaintAfterBox(ReaderState& state) {
  // Called from inside the boxes it removes: the window is the screen's.
  ScreenPlaces places(state.ui);
  // A box may have covered cells outside a smaller window: all of them are
  // drawn again.
  if (!state.view.HasDefaultGeometry()) {
    // Cleared here because DrawTextFrame does so just for a changed geometry, and a box leaves the
    // geometry as it was.
    ClearWindowRows(state);
    state.view.thumbRow = 0;
    DrawTextFrame(state);
  }
  ScrollTextWindow(state, 0);
}

// Moves the cursor down n lines, stopping at the last line, where the hint about the next module
// appears.
void CursorDown(ReaderState& state, int n) {
  state.view.cursorLine += n;
  if (state.view.cursorLine >= state.document.LineCount()) {
    state.view.cursorLine = state.document.LineCount();
    PutHint(state.ui, "Hint: press Page Down for next module");
  }
  if (state.view.cursorLine > state.view.bottomLine) ScrollTextWindow(state, n);
  UpdateCursor(state);
}

void CursorUp(ReaderState& state, int n) {
  state.view.cursorLine -= n;
  if (state.view.cursorLine < 2) {
    state.view.cursorLine = 1;
    // The main file gets no hint about a previous module.
    if (state.currentFile != state.files.mainFile)
      PutHint(state.ui, "Hint: press Page Up for previous module");
  }
  if (state.view.cursorLine < state.view.topLine) ScrollTextWindow(state, -n);
  UpdateCursor(state);
}

namespace {

// Changes cursorCol alone, within 1 to textWidth for left and right; the caller redraws. Other
// codes do nothing.
void MoveColumn(ReaderState& state, int code) {
  switch (code) {
    case key::kRight:
      state.view.cursorCol = std::min(state.view.cursorCol + 1, state.view.textWidth);
      break;
    case key::kLeft:
      state.view.cursorCol = std::max(state.view.cursorCol - 1, 1);
      break;
    case key::kHome:
      state.view.cursorCol = 1;
      break;
    case key::kEnd:
      CursorToLineEnd(state.document, state.view);
      break;
  }
}

void PageDown(ReaderState& state) {
  state.view.selectionActive = false;
  // Pages within the module until the cursor is on the last line; the next press then asks for the
  // next module.
  if (state.view.cursorLine != state.document.LineCount()) {
    CursorDown(state, state.view.textRows + 1);
    return;
  }
  AnnounceHint(state.ui, "Please wait");
  // On 0 the cursor goes to the last line and the text is drawn again.
  if (NextModule(state) == 0) {
    state.view.cursorLine = state.document.LineCount();
    ScrollTextWindow(state, 0);
  }
  // Takes "Please wait" off the hint line, whichever way NextModule ended.
  PutHint(state.ui, "");
}

void PageUp(ReaderState& state) {
  state.view.selectionActive = false;
  if (state.view.cursorLine > 1) {
    CursorUp(state, state.view.textRows + 1);
  } else if (PreviousModule(state) == 1) {
    state.view.cursorLine = state.document.LineCount();
    state.view.topLine = state.document.LineCount() - state.view.textRows;
  } else {
    state.view.cursorLine = 1;
    state.view.topLine = 1;
  }
  ScrollTextWindow(state, 0);
}

// A step of the wheel: the window moves by lines (as far as the document
// goes) and the cursor stays on its line while that is still shown; else it
// goes to the window's edge, which ends a selection as moving it does.
void WheelScroll(ReaderState& state, int lines) {
  const int lineCount = state.document.LineCount();
  // The same limits as in ScrollTextWindow, worked out beforehand to see whether the window moves
  // at all and where the cursor must be. With 100 lines, textRows 20 and topLine 79, three lines
  // down stop at 80.
  const int top =
      std::max(1, std::min(state.view.topLine + lines, lineCount - state.view.textRows));
  if (top == state.view.topLine) return;
  const int bottom = std::min(top + state.view.textRows, lineCount);
  // In an empty document bottom is 0 and top is 1; std::clamp needs its upper bound not to be
  // below the lower one, hence the inner max.
  const int line = std::clamp(state.view.cursorLine, top, std::max(top, bottom));
  if (line != state.view.cursorLine) {
    EndSelection(state.view, WindowOf(state));
    state.view.cursorLine = line;
  }
  ScrollTextWindow(state, top - state.view.topLine);
}

}  // namespace

// True when the key was used here, false when it is left to the caller. Shifted moves start or
// extend a selection, then redraw the whole text because the highlighted span has changed.
bool HandleViewerKey(ReaderState& state, int code) {
  switch (code) {
    case key::kWheelUp:
      WheelScroll(state, -kWheelLines);
      return true;
    case key::kWheelDown:
      WheelScroll(state, kWheelLines);
      return true;
    case key::kDown:
      EndSelection(state.view, WindowOf(state));
      CursorDown(state, 1);
      return true;
    case key::kUp:
      EndSelection(state.view, WindowOf(state));
      CursorUp(state, 1);
      return true;
    case key::kRight:
    case key::kLeft:
    case key::kHome:
      EndSelection(state.view, WindowOf(state));
      MoveColumn(state, code);
      UpdateCursor(state);
      return true;
    case key::kEnd:
      MoveColumn(state, code);
      UpdateCursor(state);
      return true;
    case key::kPgDn:
      PageDown(state);
      return true;
    case key::kPgUp:
      PageUp(state);
      return true;
    case key::kShiftRight:
    case key::kShiftLeft:
    case key::kShiftHome:
    case key::kShiftEnd:
      BeginSelection(state.view);
      // MoveColumn knows the plain keys, so the shifted codes of this group must stay exactly 500
      // above them.
      MoveColumn(state, code - 500);
      ScrollTextWindow(state, 0);
      return true;
    case key::kShiftDown:
    case key::kShiftPgDn:
      BeginSelection(state.view);
      CursorDown(state, code == key::kShiftDown ? 1 : state.view.textRows + 1);
      ScrollTextWindow(state, 0);
      return true;
    case key::kShiftUp:
    case key::kShiftPgUp:
      BeginSelection(state.view);
      CursorUp(state, code == key::kShiftUp ? 1 : state.view.textRows + 1);
      ScrollTextWindow(state, 0);
      return true;
  }
  return false;
}

namespace {

int ButtonsHeld(ReaderState& state) { return common::MouseButtons(state.ui.Mouse(), 0); }

void PlaceCursorAt(ReaderState& state, int row, int column) {
  state.view.cursorLine = row - state.view.textTop + state.view.topLine;
  state.view.cursorCol = column - state.view.textLeft + 1;
  KeepCursorInView(state.document, state.view);
}

// A press in the text: the cursor goes there and a selection follows the
// drag until the button is let go.
void DragSelection(ReaderState& state, int row, int column) {
  PlaceCursorAt(state, row, column);
  // Any earlier selection is dropped first, so that the new one is anchored at the pressed cell.
  EndSelection(state.view, WindowOf(state));
  BeginSelection(state.view);
  ScrollTextWindow(state, 0);
  int lastRow = row, lastColumn = column;
  while ((ButtonsHeld(state) & 1) != 0) {
    const int r = PointerRow(state.ui), c = PointerColumn(state.ui);
    // Outside the window the cursor keeps moving that way, so the text
    // scrolls while the pointer stays above or below it.
    const bool outside = r < state.view.textTop || r > LastWindowRow(state);
    // A resting pointer needs no redraw inside the window, but outside it each pass must go on to
    // keep scrolling.
    if (r == lastRow && c == lastColumn && !outside) continue;
    lastRow = r;
    lastColumn = c;
    PlaceCursorAt(state, r, c);
    ScrollTextWindow(state, 0);
    Refresh(state.ui);
  }
  // A click without a drag, or a drag back to where it began, leaves no selection.
  if (state.view.cursorLine == state.view.selAnchorLine &&
      state.view.cursorCol == state.view.selAnchorCol)
    EndSelection(state.view, WindowOf(state));
}

void ScrollBarClick(ReaderState& state, int row) {
  if (row == state.view.textTop) {
    // The body runs before the button is tested, so even a very short click moves one line;
    // holding the button repeats it, with a Refresh to show each step.
    do {
      CursorUp(state, 1);
      Refresh(state.ui);
    } while (ButtonsHeld(state) != 0);
  } else if (row == LastWindowRow(state)) {
    do {
      CursorDown(state, 1);
      Refresh(state.ui);
    } while (ButtonsHeld(state) != 0);
  } else {
    while ((ButtonsHeld(state) & 1) != 0) {
    }
    // Read after the wait, so the place where the button is let go counts, not where it was
    // pressed.
    const int releaseRow = PointerRow(state.ui);
    // Scales the row to a line: with textTop 3, textRows 20 and 100 lines, row 12 gives 9 * 100 /
    // 18 = 50. Row 22 gives 105, past the end, which is why KeepCursorInView follows. textRows
    // must be greater than 2 for the division.
    state.view.cursorLine =
        (releaseRow - state.view.textTop) * state.document.LineCount() / (state.view.textRows - 2);
    KeepCursorInView(state.document, state.view);
    ScrollTextWindow(state, 0);
  }
}

}  // namespace

// Sorts a press by place: menu title, text or scroll bar; elsewhere it does nothing. The result
// stays kNone unless a menu was opened, which the caller has to act on.
void HandleViewerClick(ReaderState& state, int& result) {
  result = code::kNone;
  const int row = PointerRow(state.ui);
  const int column = PointerColumn(state.ui);
  const int menu = MenuTitleAt(state, row, column);
  if (menu > 0) {
    state.ui.menuMode = 1;
    state.menus.current = menu;
    result = code::kMenuOpened;
    return;
  }
  const bool inRows = row >= state.view.textTop && row <= LastWindowRow(state);
  if (inRows && column >= state.view.textLeft &&
      column < state.view.textLeft + state.view.textWidth) {
    // A link is followed when the press hits the cell the cursor is already on, so a first click
    // places the cursor and a second one follows the link.
    const bool onCursor = row == state.view.textTop + state.view.cursorLine - state.view.topLine &&
                          column == state.view.textLeft + state.view.cursorCol - 1;
    if (onCursor && LinkAtCursor(state.document, state.view) > 0) {
      FollowLinkAtCursor(state);
      ScrollTextWindow(state, 0);
      return;
    }
    DragSelection(state, row, column);
    return;
  }
  if (inRows && column == RightFrameColumn(state)) ScrollBarClick(state, row);
}

}  // namespace zdt
