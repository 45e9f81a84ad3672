// The emulated display adapter: what the viewer's BIOS calls, port writes and
// video memory writes reach, and what a presenter reads back to show.
//
// Kinds (ZDTP_ADAPTER): a VGA accepts every mode; an EGA has no 12h and no
// 13h and no colour registers (its palette registers pick colours directly);
// a CGA accepts only 04h and 06h (and its text mode) and has neither palette
// nor colour registers: it keeps the mode's fixed colours.  Calls an adapter
// does not have do nothing, as on the hardware.
//
// Video memory:
//   B800h  CGA modes: 80 bytes a row, even rows at 0, odd rows at 2000h
//          (8192); 2 bits a pixel in 04h, 1 bit in 06h, leftmost pixel in
//          the high bits.
//   A000h  planar modes (0Dh ... 12h): four planes of 64 KB; a write goes to
//          every plane enabled in the sequencer's map mask (index 2), in the
//          graphics controller's write mode 0 (mode register, index 5) - the
//          one mode the viewer uses; writes in another write mode are not
//          emulated and change nothing.  A pixel's colour number takes bit k
//          from plane k.
//   A000h  mode 13h: one byte a pixel, 320 a row.
// A mode set clears video memory and loads the mode's default colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "viewer/default_colours.h"

namespace viewer {

enum class AdapterKind { kVga, kEga, kCga, kTextOnly };

// "vga", "ega" or "cga" in any case; anything else (or nothing) is a VGA.
AdapterKind AdapterKindFromName(std::string_view name);

constexpr uint16_t kSegmentCga = 0xB800;
constexpr uint16_t kSegmentGraphics = 0xA000;
constexpr uint16_t kPortSequencerIndex = 0x3C4;
constexpr uint16_t kPortSequencerData = 0x3C5;
constexpr uint16_t kPortGraphicsIndex = 0x3CE;
constexpr uint16_t kPortGraphicsData = 0x3CF;
constexpr uint8_t kSequencerMapMask = 2;
constexpr uint8_t kGraphicsMode = 5;

class DisplayAdapter {
 public:
  // kTextOnly, an adapter without graphics modes, exists for tests.
  explicit DisplayAdapter(AdapterKind kind);

  AdapterKind Kind() const { return kind_; }

  // BIOS video services.  A mode the adapter does not have leaves the
  // current mode as it is.
  void SetMode(int mode);
  int GetMode() const { return mode_; }
  // The 16 palette registers, then the border colour (not kept: the
  // picture is shown without a border).
  void SetAllPaletteRegisters(const std::array<uint8_t, 17>& registers);
  // Colour registers first ... first + count - 1 from red, green, blue
  // triples of 6-bit values.
  void SetColourRegisters(int first, std::span<const uint8_t> rgb);

  void Out(uint16_t port, uint8_t value);

  // A block move of bytes into video memory at segment:offset.  Bytes that
  // fall outside the memory the current mode shows there are dropped.
  void WriteMemory(uint16_t segment, long offset, std::span<const uint8_t> bytes);

  // What a presenter reads.
  uint8_t PaletteRegister(int index) const { return palette_[index]; }
  const Rgb6& ColourRegister(int index) const { return colours_[index]; }
  uint8_t MapMask() const { return mapMask_; }
  uint8_t GraphicsModeRegister() const { return graphicsMode_; }
  const std::vector<uint8_t>& CgaMemory() const { return cgaMemory_; }
  const std::vector<uint8_t>& Plane(int k) const { return planes_[k]; }
  const std::vector<uint8_t>& LinearMemory() const { return linear_; }
  // The colour the monitor shows for a palette register value (planar and
  // CGA modes) or, in mode 13h, for a pixel value.
  Rgb6 ShownColour(uint8_t value) const;

 private:
  bool HasMode(int mode) const;

  AdapterKind kind_;
  int mode_ = 0x03;
  std::array<uint8_t, 16> palette_{};
  std::array<Rgb6, 256> colours_{};
  uint8_t sequencerIndex_ = 0, graphicsIndex_ = 0;
  uint8_t mapMask_ = 0x0F, graphicsMode_ = 0;
  std::vector<uint8_t> cgaMemory_;
  std::array<std::vector<uint8_t>, 4> planes_;
  std::vector<uint8_t> linear_;
};

}  // namespace viewer
