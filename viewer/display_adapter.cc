/*
 * Keeps the registers and video memory of one emulated adapter and decides, by its kind and
 * current mode, which calls have an effect. SetMode resets the picture state; after it, port
 * writes choose the planes, WriteMemory stores pixels and the register calls change colours.
 * ShownColour joins palette and colour registers into the colour to display. A call that does not
 * suit the kind or mode returns without an error, so a caller that must know whether a mode was
 * taken compares GetMode.
 */
#include "viewer/display_adapter.h"

#include <algorithm>

#include "host/basic_text.h"
#include "viewer/video_modes.h"

namespace viewer {

namespace {

constexpr size_t kCgaMemoryBytes = 0x4000;      // 16 KB at B800h
constexpr size_t kSegmentBytes = 0x10000;       // 64 KB at A000h (each plane)

}  // namespace

AdapterKind AdapterKindFromName(std::string_view name) {
  std::string upper = host::UCase(name);
  if (upper == "EGA") return AdapterKind::kEga;
  if (upper == "CGA") return AdapterKind::kCga;
  return AdapterKind::kVga;
}

DisplayAdapter::DisplayAdapter(AdapterKind kind)
    : kind_(kind), cgaMemory_(kCgaMemoryBytes), linear_(kSegmentBytes) {
  for (auto& plane : planes_) plane.assign(kSegmentBytes, 0);
  palette_ = DefaultPaletteRegisters(mode_);
  colours_ = DefaultColourRegisters(mode_);
}

bool DisplayAdapter::HasMode(int mode) const {
  switch (kind_) {
    case AdapterKind::kVga:
      return mode == kModeText || (mode >= kModeCga4 && mode <= kModeCga2) ||
             (mode >= kModeEga320 && mode <= kModeMcga);
    case AdapterKind::kEga:
      return mode == kModeText || (mode >= kModeCga4 && mode <= kModeCga2) ||
             (mode >= kModeEga320 && mode <= kModeVgaMono);
    case AdapterKind::kCga:
      // Listed one by one rather than as a range, so that the mode between 04h and 06h is refused
      // here.
      return mode == kModeText || mode == kModeCga4 || mode == kModeCga2;
    case AdapterKind::kTextOnly:
      return mode == kModeText;
  }
  return false;
}

void DisplayAdapter::SetMode(int mode) {
  // A refused mode returns before anything is cleared, so picture and colours stay.
  if (!HasMode(mode)) return;
  mode_ = mode;
  std::fill(cgaMemory_.begin(), cgaMemory_.end(), 0);
  for (auto& plane : planes_) std::fill(plane.begin(), plane.end(), 0);
  std::fill(linear_.begin(), linear_.end(), 0);
  palette_ = DefaultPaletteRegisters(mode);
  colours_ = DefaultColourRegisters(mode);
  mapMask_ = 0x0F;
  graphicsMode_ = 0;
}

void DisplayAdapter::SetAllPaletteRegisters(const std::array<uint8_t, 17>& registers) {
  if (kind_ == AdapterKind::kCga || kind_ == AdapterKind::kTextOnly) return;
  for (int i = 0; i < 16; ++i) palette_[i] = registers[i] & 0x3F;
}

void DisplayAdapter::SetColourRegisters(int first, std::span<const uint8_t> rgb) {
  if (kind_ != AdapterKind::kVga) return;
  // The test on i + 2 drops an incomplete last triple, and the test against 256 cuts a load that
  // runs past the last register: with first = 255, one triple is stored.
  for (size_t i = 0; i + 2 < rgb.size() && first + static_cast<long>(i / 3) < 256; i += 3) {
    colours_[first + i / 3] = {static_cast<uint8_t>(rgb[i] & 63), static_cast<uint8_t>(rgb[i + 1] & 63),
                               static_cast<uint8_t>(rgb[i + 2] & 63)};
  }
}

void DisplayAdapter::Out(uint16_t port, uint8_t value) {
  if (kind_ == AdapterKind::kCga || kind_ == AdapterKind::kTextOnly) return;
  switch (port) {
    case kPortSequencerIndex:
      sequencerIndex_ = value;
      break;
    case kPortSequencerData:
      // The data port acts on the register last chosen through the index port, so the index must
      // be written first.
      if (sequencerIndex_ == kSequencerMapMask) mapMask_ = value & 0x0F;
      break;
    case kPortGraphicsIndex:
      graphicsIndex_ = value;
      break;
    case kPortGraphicsData:
      if (graphicsIndex_ == kGraphicsMode) graphicsMode_ = value;
      break;
    default:
      break;
  }
}

void DisplayAdapter::WriteMemory(uint16_t segment, long offset, std::span<const uint8_t> bytes) {
  auto copyInto = [&](std::vector<uint8_t>& memory) {
    if (offset < 0 || static_cast<size_t>(offset) >= memory.size()) return;
    // From offset 0x3FF0 of the 0x4000-byte CGA memory 16 bytes remain, so an 80-byte row is cut
    // to 16.
    size_t n = std::min(bytes.size(), memory.size() - static_cast<size_t>(offset));
    std::copy_n(bytes.begin(), n, memory.begin() + offset);
  };
  if (segment == kSegmentCga) {
    if (IsCgaMode(mode_)) copyInto(cgaMemory_);
  } else if (segment == kSegmentGraphics) {
    if (mode_ == kModeMcga) {
      copyInto(linear_);
    } else if (IsPlanarMode(mode_) && (graphicsMode_ & 3) == 0) {
      for (int k = 0; k < 4; ++k)
        if (mapMask_ & (1 << k)) copyInto(planes_[k]);
    }
  }
}

Rgb6 DisplayAdapter::ShownColour(uint8_t value) const {
  if (mode_ == kModeMcga) return colours_[value];
  uint8_t paletteValue = value < 16 ? palette_[value] : 0;
  // On a VGA the palette register only picks a colour register; on the other kinds its value is
  // the colour itself.
  if (kind_ == AdapterKind::kVga) return colours_[paletteValue & 63];
  return ColourOfPaletteValue(paletteValue);
}

}  // namespace viewer
