/*
 * Both traps end the process through std::exit, which leaves stack objects undestroyed; the
 * display functions draw nothing.
 */
#include "reader/ui/error_traps.h"

#include <cstdlib>

namespace zdt {

void ShowCriticalErrorScreen(UiContext&, int, int) {}
void CriticalErrorTrap(UiContext&, int, int) { std::exit(kTrapExitStatus); }
void ShowOutOfMemoryMessage(UiContext*) {}
void OutOfMemoryTrap(UiContext*) { std::exit(kTrapExitStatus); }

}  // namespace zdt
