// The console of a real run: host/console.h.
#pragma once

#include "indexer/screen.h"

namespace indexer {

class HostConsole : public Console {
 public:
  bool IsTerminal() override;
  void Write(std::string_view cp437Text) override;
  void ClearScreen() override;
  void Beep() override;
  void WaitForKey() override;
  void Flush() override;
};

}  // namespace indexer
