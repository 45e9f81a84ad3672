// Terminal input bytes -> the PC's keyboard and mouse events.
//
// A terminal reports keys as bytes: characters as UTF-8, control keys as
// control bytes, the other keys as escape sequences (xterm, the Linux console,
// rxvt and tmux each have their own), and the mouse as reports of the SGR
// (1006) or the X10 form.  The decoder turns them into what the BIOS keyboard
// gave a DOS program: a character (code page 437) or an extended key (0 and a
// scan code), with the Shift state that came with it; and into mouse button
// presses, releases and motion at cells of the terminal.
//
// Scan codes (BIOS): F1-F10 59-68, Shift+F1-F10 84-93, Ctrl+F1-F10 94-103,
// Alt+F1-F10 104-113, F11/F12 133/134 (Shift 135/136, Ctrl 137/138, Alt
// 139/140), Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80,
// PgDn 81, Ins 82, Del 83, Shift+Tab 15, Ctrl+Left 115, Ctrl+Right 116,
// Ctrl+End 117, Ctrl+PgDn 118, Ctrl+Home 119, Ctrl+PgUp 132, Ctrl+Up 141,
// Ctrl+Down 145, Ctrl+Ins 146, Ctrl+Del 147, Alt+letter by the keyboard rows
// (Q-P 16-25, A-L 30-38, Z-M 44-50), Alt+1-0 120-129.
//
// Modifier precedence is the BIOS one: Alt over Ctrl over Shift.  A Shift
// held with an extended key is also reported in DosKey::shift, which is what
// the keyboard's shift flags would have shown at that moment; so Shift+Right
// is scan 77 with shift, and Shift+F10 scan 93 with shift.
//
// A wheel step is scan kWheelUpScan or kWheelDownScan (the pointer's cell is
// not reported with it).
//
// Alt+letter arrives as ESC and the letter.  ESC alone is a prefix of every
// sequence, so a lone ESC is only known once no further byte follows within
// kLoneEscapeMs: the caller then decodes again with atEnd = true.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

constexpr int kLoneEscapeMs = 25;

struct DosKey {
  int ascii = 0;  // 1-255: a character key; 0: an extended key
  int scan = 0;   // scan code of an extended key
  bool shift = false;
  bool operator==(const DosKey&) const = default;
};

enum class MouseAction { kPress, kRelease, kMotion };

struct MouseReport {
  MouseAction action = MouseAction::kPress;
  // 0 left, 1 right, 2 middle (the driver's numbering); a release of 3 is
  // the X10 form's "some button went up" and releases them all.
  int button = 0;
  // The cell of the terminal, from 1 (at most kMaxTerminalCell); the display
  // places it on the grid, which stands in the middle of a larger terminal.
  int row = 1, column = 1;
  bool operator==(const MouseReport&) const = default;
};

constexpr int kMaxTerminalCell = 9999;

// The mouse wheel, which the PC's keyboard and mouse driver did not have:
// one step away from the user (up) or towards the user (down), given as an
// extended key of a scan code no key has.
constexpr int kWheelUpScan = 256, kWheelDownScan = 257;
// The start and the end of a terminal's bracketed paste (ESC [200~, ESC
// [201~), given the same way: what comes between them is the pasted text.
constexpr int kPasteStartScan = 258, kPasteEndScan = 259;

struct InputEvent {
  enum class Kind { kKey, kMouse } kind = Kind::kKey;
  DosKey key;
  MouseReport mouse;
  bool operator==(const InputEvent&) const = default;
  static InputEvent Key(int ascii, int scan = 0, bool shift = false) {
    InputEvent e;
    e.key = {ascii, scan, shift};
    return e;
  }
  static InputEvent Mouse(MouseAction action, int button, int row, int column) {
    InputEvent e;
    e.kind = Kind::kMouse;
    e.mouse = {action, button, row, column};
    return e;
  }
};

struct DecodeStep {
  // Bytes used from the front of the input; 0 only when partial.
  std::size_t consumed = 0;
  // The event, when the bytes made one (unknown sequences, characters that
  // code page 437 lacks and focus reports are consumed without an event).
  std::optional<InputEvent> event;
  // The bytes are the beginning of a longer sequence: wait for more, or
  // decode again with atEnd when none come.
  bool partial = false;
};

// Decodes the first event of bytes (which is not empty).  With atEnd, no
// more bytes will follow this burst: an incomplete sequence then gives Esc
// for its ESC byte (consumed 1) and an incomplete UTF-8 character is dropped.
DecodeStep DecodeInput(std::string_view bytes, bool atEnd);

// A key as the keyboard gives it with the Shift and Ctrl keys held now
// (shiftFlags as the BIOS keeps them: bits 0-1 Shift, bit 2 Ctrl), for a
// terminal that can tell which keys are held but sends the same bytes with
// and without them (the Linux console): Shift+Tab becomes scan 15, an
// extended key takes the Shift, and Ctrl turns a plain extended key into its
// Ctrl form.  Modifiers the bytes already carried are kept.
DosKey WithHeldModifiers(DosKey key, int shiftFlags);

// Scan code of Alt with this character ('a'-'z', 'A'-'Z', '0'-'9'), or 0.
int AltScanCode(unsigned char character);

}  // namespace host
