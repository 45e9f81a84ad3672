#include "host/terminal_backend.h"

namespace host {

struct TerminalBackend::Impl {};

std::unique_ptr<TerminalBackend> OpenTerminalBackend(std::string& error) {
  error = "the terminal display is not built yet";
  return nullptr;
}

TerminalBackend::TerminalBackend() = default;
TerminalBackend::~TerminalBackend() = default;
void TerminalBackend::Beep() {}
void TerminalBackend::Suspend() {}
void TerminalBackend::Resume() {}
void TerminalBackend::Close() {}
void TerminalBackend::SetTerminationAction(std::function<void()>) {}
void TerminalBackend::Show(const ScreenModel&) {}
void TerminalBackend::ReadEvents(int, std::deque<InputEvent>&) {}

}  // namespace host
