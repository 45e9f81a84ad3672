// The text window as the screen toolkit, and the reader's logic below its
// views, see it: what they ask of it.  The reader's text viewer implements
// it; the toolkit knows nothing of documents, so everything about the
// window's contents comes in through these calls.
#pragma once

namespace zdt {

class TextWindow {
 public:
  virtual ~TextWindow() = default;
  // The window's lines drawn again as they stand, without scrolling.
  virtual void Repaint() = 0;
  // A box, menu or help window drawn over the window is removed: the
  // window's repaint, and what else the box covered of its frame.
  virtual void RepaintAfterBox() = 0;
  // The keyboard is idle and a repaint is owed (redrawPending): the work
  // left for that moment (the notepad's rewrap), then the repaint.
  virtual void IdleRepaint() = 0;
  // A repaint owed, for when the keyboard is idle (a burst of keys costs one).
  virtual void RepaintWhenIdle() = 0;
};

}  // namespace zdt
