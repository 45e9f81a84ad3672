/*
 * Passes the toolkit's repaint requests on to the viewer's free functions, through an adapter that
 * the state owns and that refers back to it.
 */
#include "reader/views/attach_views.h"

#include <memory>

#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

class TextViewer : public TextWindow {
 public:
  explicit TextViewer(ReaderState& state) : state_(state) {}
  void Repaint() override { ScrollTextWindow(state_, 0); }
  // Without zdt:: the name would find this member, which takes no argument.
  void RepaintAfterBox() override { zdt::RepaintAfterBox(state_); }
  void IdleRepaint() override { zdt::IdleRepaint(state_); }
  void RepaintWhenIdle() override { state_.ui.redrawPending = 1; }

 private:
  ReaderState& state_;
};

}  // namespace

void AttachViews(ReaderState& state) {
  state.textWindow = std::make_unique<TextViewer>(state);
  state.ui.textWindow = state.textWindow.get();
}

}  // namespace zdt
