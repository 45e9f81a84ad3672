// The notepad's undo and redo: the document and the cursor as they stood
// before each edit, several levels deep.
//
// A step is the whole document as it was (its lines, colours and links), so
// that undoing gives back exactly what stood there, links included, whatever
// the edit was.  A run of typing is one step: each typed key joins the step
// its run began with, until another command comes or a line is ended.  The
// steps kept are bounded by number (kUndoSteps) and by the lines they hold
// together (kUndoLines, about 90 MB); the oldest go first, the latest is
// always kept.  An edit after an undo forgets what could be redone.
#pragma once

#include <deque>

#include "reader/core/document.h"
#include "reader/core/view.h"

namespace zdt {

constexpr int kUndoSteps = 100;
constexpr long kUndoLines = 1024L * 1024L;

class UndoHistory {
 public:
  // Before an edit: the document and cursor as they stand become a step,
  // unless typing continues a run of typing (typing true for both).
  void BeforeEdit(const Document& document, const View& view, bool typing);
  // After it: a step whose edit changed nothing is dropped again.
  void AfterEdit(const Document& document);
  // A command that is no edit (a cursor movement): the next typing starts a
  // step of its own.
  void EndTypingRun() { typingRun_ = false; }
  // The document back as before the last step (false when there is none);
  // what it was becomes a step to redo.
  bool Undo(Document& document, View& view);
  bool Redo(Document& document, View& view);
  void Clear();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

 private:
  struct Step {
    Document document;
    int cursorLine = 1, cursorCol = 1, topLine = 1;
  };
  static Step Taken(const Document& document, const View& view);
  static void PutBack(Step& step, Document& document, View& view);
  void Push(std::deque<Step>& steps, Step step);

  std::deque<Step> undo_, redo_;
  bool typingRun_ = false;
  bool stepOpen_ = false;  // the last BeforeEdit pushed a step
};

}  // namespace zdt
