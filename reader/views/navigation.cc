/*
 * Moves the reader from one document to another and keeps the way back. Following a link to a
 * document pushes the current place before loading the target, and GoBack loads the top place and
 * then pops it. Stepping through references combines the two: back to the source, on to the
 * neighbouring link, and into it. The module functions instead look up the current file in the
 * module list and leave the back stack alone.
 */
#include "reader/views/navigation.h"

#include <string>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/screen.h"
#include "reader/views/launching.h"
#include "reader/views/text_viewer.h"

namespace zdt {

using host::InStr;
using host::Trim;

// Has to run before a load or cursor move, since it records the file and cursor as they are now.
void PushBack(ReaderState& state) {
  if (state.backStack.Push(Place{state.currentFile, state.view.cursorLine, state.view.cursorCol}))
    PutHint(state.ui, "Warning: stack overflow. reorganizing stack.");
}

void GoBack(ReaderState& state) {
  if (state.backStack.Depth() <= 0) return;
  Place& top = state.backStack.Top();
  LoadModule(state, top.file);
  // Notes that could not be written keep the reader where it is, and the
  // place to go back to stays.
  if (state.leaveRefused) return;
  state.view.cursorLine = top.cursorLine;
  state.view.cursorCol = top.cursorCol;
  KeepCursorInView(state.document, state.view);
  // Popped last: top refers to the stack's own entry, which is still read after the load.
  state.backStack.Pop();
  PutHint(state.ui, "");
}

namespace {

// A line of the module list: the name before any "|", without blanks.
std::string ListedName(const std::string& line) {
  // InStr counts from 1, so bar - 1 is the length before the bar: in "INTRO | First" the bar is at
  // 7, and the 6 characters before it trim to "INTRO".
  long bar = InStr(line, "|");
  return Trim(bar > 0 ? host::Left(line, bar - 1) : line);
}

// Paths are stripped on both sides, so a bare name in the list matches a current file held with
// its path.
bool NamesCurrentFile(const ReaderState& state, const std::string& listed) {
  return common::StripPath(listed) == common::StripPath(state.currentFile);
}

bool IsPartOfDocument(const ReaderState& state, const std::string& listed) {
  for (const std::string& part : state.documentParts)
    if (common::StripPath(listed) == common::StripPath(part)) return true;
  return false;
}

}  // namespace

// One pass over the list: the first loop stops at the current file, and the second goes on from
// the line after it.
int NextModule(ReaderState& state) {
  std::string next;
  try {
    host::TextInput in(state.files.moduleList);
    std::string line;
    bool matched = false;
    while (!matched && in.ReadLine(line)) matched = NamesCurrentFile(state, ListedName(line));
    // The files read as part of the document shown are passed over.
    while (matched && in.ReadLine(line)) {
      next = ListedName(line);
      if (!IsPartOfDocument(state, next)) break;
      // Without this, a list ending in parts of the shown document would leave the last part as
      // the next module.
      next.clear();
    }
    in.Close();
  } catch (const host::RunError&) {
    // No module list: there is no next module.
    return 0;
  }
  if (next.empty()) return 0;
  LoadModule(state, next);
  state.view.cursorLine = 1;
  state.view.topLine = 1;
  KeepCursorInView(state.document, state.view);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  return 1;
}

// Remembers the line above while scanning for the current file. For the first listed file that is
// empty, so nothing is loaded and the result is 0.
int PreviousModule(ReaderState& state) {
  AnnounceHint(state.ui, "Please wait");
  std::string previous;
  bool matched = false;
  try {
    host::TextInput in(state.files.moduleList);
    std::string line;
    std::string last;
    while (in.ReadLine(line)) {
      std::string name = ListedName(line);
      if (NamesCurrentFile(state, name)) {
        matched = true;
        previous = last;
        break;
      }
      last = name;
    }
    in.Close();
  } catch (const host::RunError&) {
    // A list that cannot be read counts as no match; control still reaches the end, where the wait
    // hint is cleared.
    matched = false;
  }
  int result = 0;
  if (matched && !previous.empty()) {
    LoadModule(state, previous);
    DrawTextFrame(state);
    result = 1;
  }
  PutHint(state.ui, "");
  return result;
}

namespace {

// After a link was followed: the window shows the cursor's place.
void ShowFollowedLink(ReaderState& state) {
  KeepCursorInView(state.document, state.view);
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
  UpdateCursor(state);
  PutHint(state.ui, "HINT: Press Escape to go back");
}

}  // namespace

void OpenDocumentAt(ReaderState& state, const std::string& target, int targetLine) {
  // Pushed even when the target is the document already shown, so a jump within it can be undone
  // as well.
  PushBack(state);
  PutHint(state.ui, "Hint: press Esc to return");
  if (target != state.currentFile) {
    std::string name = target;  // the loader qualifies the name it is given
    LoadModule(state, name);
  }
  if (targetLine > 0) {
    // Setting both lines puts the target at the top of the window instead of wherever scrolling
    // would leave it.
    state.view.cursorLine = targetLine;
    state.view.topLine = targetLine;
    state.view.cursorCol = 1;
  }
  ShowFollowedLink(state);
}

void FollowLinkAtCursor(ReaderState& state) {
  const int k = LinkAtCursor(state.document, state.view);
  if (k == 0) return;
  const Link& link = state.document.LinkAt(k);
  // Upper case lets the extension tests below match a link written in any case.
  std::string target = host::UCase(link.target);
  if (InStr(target, ".EXE") > 0 || InStr(target, ".COM") > 0) {
    RunProgram(state, target);
  } else if (InStr(target, ".PCX") > 0) {
    ViewPicture(state, target);
  } else {
    // The line number is passed by value, because loading replaces the document that link refers
    // into.
    OpenDocumentAt(state, target, link.targetLine);
    return;
  }
  ShowFollowedLink(state);
}

namespace {

// GoBack returns to the document the link was followed from, with the cursor where it was then.
// With an empty stack it does nothing, and the search starts from the current cursor.
void StepReference(ReaderState& state, bool forward) {
  GoBack(state);
  const int line = state.view.cursorLine;
  const int col = state.view.cursorCol;
  const int k = forward ? NextLinkFromCursor(state.document, state.view)
                        : PreviousLinkFromCursor(state.document, state.view);
  if (k > 0) {
    state.view.cursorLine = state.document.LinkAt(k).line;
    state.view.cursorCol = state.document.LinkAt(k).column;
  }
  // If no link lies under the new position, the old one is restored, so the step never leaves the
  // cursor on a spot without a link that it moved to itself.
  if (LinkAtCursor(state.document, state.view) == 0) {
    state.view.cursorLine = line;
    state.view.cursorCol = col;
  }
  FollowLinkAtCursor(state);
  // Needed for the case where FollowLinkAtCursor finds no link and returns without painting.
  DrawTextFrame(state);
  ScrollTextWindow(state, 0);
}

}  // namespace

void NextReference(ReaderState& state) { StepReference(state, true); }
void PreviousReference(ReaderState& state) { StepReference(state, false); }

}  // namespace zdt
