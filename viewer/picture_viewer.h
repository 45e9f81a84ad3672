// The viewer's main sequence, from opening the picture to the last drawn
// line: header checks, mode choice and fall-back, colours, decoding and
// drawing.  Showing the result and the key wait belong to the caller.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "viewer/display_adapter.h"
#include "viewer/pcx_input.h"

namespace viewer {

// One decoded scan line may hold at most this many bytes, a run that crosses
// into the next line included: planes x bytes per line + 63.
constexpr long kLineBufferBytes = 32768;

struct ViewerState {
  explicit ViewerState(AdapterKind kind) : adapter(kind) {}
  DisplayAdapter adapter;
  std::string fileName;  // as given, for the messages
};

// Runs the main sequence on the named file.  Returns the message that ended
// it (the adapter is back in text mode then), or nothing when the picture is
// on the emulated screen.
std::optional<std::string> ViewPcxFile(ViewerState& state);
// The same on an opened input (memory, for tests and fuzzing).
std::optional<std::string> ViewPcxInput(ViewerState& state, PcxInput& input);

}  // namespace viewer
