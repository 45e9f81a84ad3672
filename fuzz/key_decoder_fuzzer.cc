// libFuzzer harness for terminal input: any bytes as what a terminal sent,
// decoded as one burst and as bursts cut at every point the first input byte
// names, then taken through the headless display with the mouse driver
// queried as the reader queries it.  A decode that makes no progress, claims
// more bytes than it had or reports a cell off the terminal aborts, and so
// does a pointer the display leaves off the 80 x 25 grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/mouse_keyboard.h"
#include "fuzz/fuzz_support.h"
#include "host/headless_backend.h"
#include "host/key_decoder.h"
#include "host/screen_model.h"

namespace {

using fuzz_support::Check;

void CheckEvent(const host::DecodeStep& step) {
  if (!step.event || step.event->kind != host::InputEvent::Kind::kMouse) return;
  const host::MouseReport& m = step.event->mouse;
  Check(m.row >= 1 && m.row <= host::kMaxTerminalCell && m.column >= 1 &&
        m.column <= host::kMaxTerminalCell);
  Check(m.button >= 0 && m.button <= 3);
}

// Decodes bytes as the terminal backend does: partial steps wait for more,
// and once the burst has ended the rest is decoded with atEnd.
void DecodeBurst(std::string_view bytes) {
  while (!bytes.empty()) {
    host::DecodeStep step = host::DecodeInput(bytes, false);
    if (step.partial) {
      Check(step.consumed == 0);
      step = host::DecodeInput(bytes, true);
      Check(!step.partial);
    }
    Check(step.consumed > 0 && step.consumed <= bytes.size());
    CheckEvent(step);
    bytes.remove_prefix(step.consumed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DecodeBurst(bytes);
  if (size > 1) {
    size_t cut = 1 + data[0] % (size - 1);
    DecodeBurst(bytes.substr(0, cut));
    DecodeBurst(bytes.substr(cut));
  }

  host::HeadlessBackend display;
  host::ScreenModel screen;
  display.Attach(screen);
  display.Bytes(bytes);
  common::MouseReset(display.Mouse());
  for (size_t round = 0; round <= size + 1; ++round) {
    while (display.TakeKey()) {
    }
    common::MouseButtons(display.Mouse(), 1);
    int row = common::MouseRow(display.Mouse());
    int column = common::MouseColumn(display.Mouse());
    Check(row >= 1 && row <= host::kScreenRows && column >= 1 && column <= host::kScreenColumns);
  }
  return 0;
}
