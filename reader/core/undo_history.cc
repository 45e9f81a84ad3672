/*
 * Keeps two stacks of whole-document snapshots, the newest at the back. BeforeEdit and AfterEdit
 * bracket an edit: the first may push a snapshot and marks it with stepOpen_, the second drops it
 * again if the document's revision has not moved and otherwise clears redo_. Undo and Redo pop
 * from one stack, push the present state on the other and put the popped one back.
 */
#include "reader/core/undo_history.h"

#include <utility>

#include "reader/core/document_cursor.h"

namespace zdt {

UndoHistory::Step UndoHistory::Taken(const Document& document, const View& view) {
  return Step{document, view.cursorLine, view.cursorCol, view.topLine};
}

void UndoHistory::PutBack(Step& step, Document& document, View& view) {
  document.ReplaceWith(std::move(step.document));
  view.cursorLine = step.cursorLine;
  view.cursorCol = step.cursorCol;
  view.topLine = step.topLine;
  view.selectionActive = false;
  KeepCursorInView(document, view);
}

void UndoHistory::Push(std::deque<Step>& steps, Step step) {
  steps.push_back(std::move(step));
  long lines = 0;
  for (const Step& kept : steps) lines += kept.document.LineCount();
  // The size test keeps the step just pushed even when it alone exceeds kUndoLines. With 100 small
  // steps held, a 101st drops the oldest one.
  while (steps.size() > 1 && (steps.size() > static_cast<size_t>(kUndoSteps) || lines > kUndoLines)) {
    lines -= steps.front().document.LineCount();
    steps.pop_front();
  }
}

void UndoHistory::BeforeEdit(const Document& document, const View& view, bool typing) {
  stepOpen_ = false;
  if (typing && typingRun_ && !undo_.empty()) return;
  Push(undo_, Taken(document, view));
  stepOpen_ = true;
  typingRun_ = typing;
}

void UndoHistory::AfterEdit(const Document& document) {
  // A key that joined a typing run opened no step; redo_ is already empty then, cleared when the
  // run's first key changed the document.
  if (!stepOpen_) return;
  stepOpen_ = false;
  if (undo_.back().document.Revision() == document.Revision()) {
    undo_.pop_back();
    typingRun_ = false;
    return;
  }
  redo_.clear();
}

bool UndoHistory::Undo(Document& document, View& view) {
  typingRun_ = false;
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Push(redo_, Taken(document, view));
  PutBack(step, document, view);
  return true;
}

bool UndoHistory::Redo(Document& document, View& view) {
  typingRun_ = false;
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Push(undo_, Taken(document, view));
  PutBack(step, document, view);
  return true;
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
  typingRun_ = false;
  stepOpen_ = false;
}

}  // namespace zdt
