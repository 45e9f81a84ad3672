/*
 * Ties the screen model to the backend and looks up onTerminate only when termination comes.
 */
#include "reader/toolkit/ui_context.h"

namespace zdt {

UiContext::UiContext(host::DisplayBackend& display) : backend(display) {
  backend.Attach(screen);
  backend.SetTerminationAction([this](int sig) {
    if (onTerminate) onTerminate(sig);
  });
}

}  // namespace zdt
