#include "host/key_decoder.h"

#include <array>
#include <string>
#include <vector>

#include "host/codepage437.h"

namespace host {

namespace {

// The keys that come as escape sequences, and their scan codes plain, with
// Shift, with Ctrl and with Alt.
enum BaseKey {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kNone
};

struct ScanCodes {
  int plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, kNone> kScan = {{
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {77, 77, 116, 157},    // Right
    {75, 75, 115, 155},    // Left
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {73, 73, 132, 153},    // PgUp
    {81, 81, 118, 161},    // PgDn
    {82, 82, 146, 162},    // Ins
    {83, 83, 147, 163},    // Del
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};

// Modifier bits as xterm numbers them (its parameter minus one).
constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4, kMetaBit = 8;

InputEvent Extended(BaseKey key, int modifiers) {
  const ScanCodes& s = kScan[key];
  int scan = s.plain;
  if (modifiers & (kAltBit | kMetaBit))
    scan = s.alt;
  else if (modifiers & kCtrlBit)
    scan = s.ctrl;
  else if (modifiers & kShiftBit)
    scan = s.shift;
  return InputEvent::Key(0, scan, (modifiers & kShiftBit) != 0);
}

// Modifiers from an xterm parameter (1 = none, 2 = Shift, 5 = Ctrl, ...).
int XtermModifiers(int parameter) { return parameter >= 2 ? parameter - 1 : 0; }

DecodeStep Accept(size_t consumed, std::optional<InputEvent> event) {
  DecodeStep step;
  step.consumed = consumed;
  step.event = event;
  return step;
}

DecodeStep Partial() {
  DecodeStep step;
  step.partial = true;
  return step;
}

// Pre: bytes begins with ESC and the sequence is incomplete.
DecodeStep Incomplete(bool atEnd) {
  if (atEnd) return Accept(1, InputEvent::Key(27));
  return Partial();
}

BaseKey TildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
      return kF1;
    case 12:
      return kF2;
    case 13:
      return kF3;
    case 14:
      return kF4;
    case 15:
      return kF5;
    case 17:
      return kF6;
    case 18:
      return kF7;
    case 19:
      return kF8;
    case 20:
      return kF9;
    case 21:
      return kF10;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return kNone;
  }
}

// The Linux console and rxvt send Shift+F3 ... Shift+F10 as F13 ... F20.
BaseKey ShiftedTildeKey(int code) {
  switch (code) {
    case 25:
      return kF3;
    case 26:
      return kF4;
    case 28:
      return kF5;
    case 29:
      return kF6;
    case 31:
      return kF7;
    case 32:
      return kF8;
    case 33:
      return kF9;
    case 34:
      return kF10;
    default:
      return kNone;
  }
}

BaseKey LetterKey(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return kNone;
  }
}

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A mouse report: button code b as the terminal encodes it (with the
// modifier, motion and wheel bits), the cell, and press or release.
std::optional<InputEvent> MouseEvent(int b, int column, int row, bool release) {
  row = Clamp(row, 1, kMaxTerminalCell);
  column = Clamp(column, 1, kMaxTerminalCell);
  if (b & 64) {  // wheel: a key of its own (sideways steps are dropped)
    if (release) return std::nullopt;
    int low = b & 3;
    if (low == 0) return InputEvent::Key(0, kWheelUpScan);
    if (low == 1) return InputEvent::Key(0, kWheelDownScan);
    return std::nullopt;
  }
  int low = b & 3;
  int button = low == 0 ? 0 : (low == 1 ? 2 : (low == 2 ? 1 : 3));
  if (b & 32) return InputEvent::Mouse(MouseAction::kMotion, button == 3 ? 0 : button, row, column);
  if (release || low == 3) return InputEvent::Mouse(MouseAction::kRelease, button, row, column);
  return InputEvent::Mouse(MouseAction::kPress, button, row, column);
}

// Pre: bytes begins with ESC "[".
DecodeStep DecodeCsi(std::string_view bytes, bool atEnd) {
  constexpr size_t kMaxSequence = 64;
  if (bytes.size() < 3) return Incomplete(atEnd);
  char first = bytes[2];
  if (first == '[') {  // Linux console F1-F5: ESC [ [ A ... E
    if (bytes.size() < 4) return Incomplete(atEnd);
    char c = bytes[3];
    if (c >= 'A' && c <= 'E') return Accept(4, Extended(static_cast<BaseKey>(kF1 + (c - 'A')), 0));
    return Accept(4, std::nullopt);
  }
  if (first == 'M') {  // X10 mouse: ESC [ M b x y, each + 32
    if (bytes.size() < 6) return Incomplete(atEnd);
    int b = static_cast<unsigned char>(bytes[3]) - 32;
    int x = static_cast<unsigned char>(bytes[4]) - 32;
    int y = static_cast<unsigned char>(bytes[5]) - 32;
    if (x <= 0) x = kMaxTerminalCell;  // beyond what the form can carry
    if (y <= 0) y = kMaxTerminalCell;
    return Accept(6, MouseEvent(b, x, y, false));
  }
  // Parameters 0x30-0x3F, intermediates 0x20-0x2F, a final 0x40-0x7E; rxvt
  // ends some keys with "$" (Shift), "^" (Ctrl) or "@" (Ctrl+Shift).
  size_t i = 2;
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x30 &&
         static_cast<unsigned char>(bytes[i]) <= 0x3F)
    ++i;
  size_t paramEnd = i;
  while (i < bytes.size() && bytes[i] != '$' && static_cast<unsigned char>(bytes[i]) >= 0x20 &&
         static_cast<unsigned char>(bytes[i]) <= 0x2F)
    ++i;
  if (i >= bytes.size()) {
    if (i >= kMaxSequence) return Accept(i, std::nullopt);
    return Incomplete(atEnd);
  }
  unsigned char fin = static_cast<unsigned char>(bytes[i]);
  if (fin != '$' && (fin < 0x40 || fin > 0x7E)) return Accept(i, std::nullopt);  // broken: drop it
  size_t consumed = i + 1;
  std::string_view params = bytes.substr(2, paramEnd - 2);
  bool intermediates = i != paramEnd;
  if (intermediates) return Accept(consumed, std::nullopt);

  if (!params.empty() && params[0] == '<') {  // SGR mouse: ESC [ < b ; x ; y M|m
    if (fin != 'M' && fin != 'm') return Accept(consumed, std::nullopt);
    std::vector<int> p = Parameters(params.substr(1));
    if (p.size() < 3) return Accept(consumed, std::nullopt);
    return Accept(consumed, MouseEvent(p[0], p[1], p[2], fin == 'm'));
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';'))
    return Accept(consumed, std::nullopt);
  std::vector<int> p = Parameters(params);
  int modifiers = p.size() >= 2 ? XtermModifiers(p[1]) : 0;

  switch (fin) {
    case 'Z':
      return Accept(consumed, InputEvent::Key(0, 15, true));
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt Shift+arrows
      return Accept(consumed, Extended(LetterKey(static_cast<char>(fin - 'a' + 'A')), kShiftBit));
    case '~':
    case '$':
    case '^':
    case '@': {
      if (fin == '$') modifiers |= kShiftBit;
      if (fin == '^') modifiers |= kCtrlBit;
      if (fin == '@') modifiers |= kCtrlBit | kShiftBit;
      if (fin == '~' && (p[0] == 200 || p[0] == 201))
        return Accept(consumed, InputEvent::Key(0, p[0] == 200 ? kPasteStartScan : kPasteEndScan));
      BaseKey key = TildeKey(p[0]);
      if (key == kNone) {
        key = ShiftedTildeKey(p[0]);
        if (key == kNone) return Accept(consumed, std::nullopt);
        modifiers |= kShiftBit;
      }
      return Accept(consumed, Extended(key, modifiers));
    }
    default: {
      BaseKey key = LetterKey(static_cast<char>(fin));
      if (key == kNone) return Accept(consumed, std::nullopt);  // focus reports and the like
      return Accept(consumed, Extended(key, modifiers));
    }
  }
}

// Pre: bytes begins with ESC "O".
DecodeStep DecodeSs3(std::string_view bytes, bool atEnd) {
  // Older xterms and some of their imitators put the modifier here too,
  // alone ("ESC O 2 P") or after a 1 ("ESC O 1 ; 2 P"): the last number.
  constexpr size_t kMaxSequence = 16;
  size_t i = 2;
  while (i < bytes.size() && i < kMaxSequence &&
         ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'))
    ++i;
  if (i >= bytes.size()) return Incomplete(atEnd);
  std::vector<int> p = Parameters(bytes.substr(2, i - 2));
  int modifiers = i > 2 ? XtermModifiers(p.back()) : 0;
  char c = bytes[i];
  size_t consumed = i + 1;
  if (c >= 'a' && c <= 'd')  // rxvt Ctrl+arrows
    return Accept(consumed, Extended(LetterKey(static_cast<char>(c - 'a' + 'A')), kCtrlBit));
  if (c == 'M') return Accept(consumed, InputEvent::Key(13));      // keypad Enter
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // j ... y
  if (c >= 'j' && c <= 'y') return Accept(consumed, InputEvent::Key(kKeypad[c - 'j']));
  if (c == 'X') return Accept(consumed, InputEvent::Key('='));
  BaseKey key = LetterKey(c);
  if (key == kNone) return Accept(consumed, std::nullopt);
  return Accept(consumed, Extended(key, modifiers));
}

// Pre: bytes[0] >= 0x80.
DecodeStep DecodeUtf8(std::string_view bytes, bool atEnd) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                  : lead >= 0xE0                ? 3
                  : lead >= 0xC2 && lead < 0xE0 ? 2
                                                : 0;
  if (lead > 0xF4) length = 0;
  if (length == 0) return Accept(1, std::nullopt);
  char32_t cp = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if (k >= bytes.size()) {
      if (atEnd) return Accept(bytes.size(), std::nullopt);
      return Partial();
    }
    unsigned char c = static_cast<unsigned char>(bytes[k]);
    if ((c & 0xC0) != 0x80) return Accept(k, std::nullopt);
    cp = (cp << 6) | (c & 0x3F);
  }
  std::optional<unsigned char> byte = UnicodeToCp437(cp);
  if (!byte || *byte == 0) return Accept(length, std::nullopt);
  return Accept(length, InputEvent::Key(*byte));
}

}  // namespace

DosKey WithHeldModifiers(DosKey key, int shiftFlags) {
  bool shift = (shiftFlags & 3) != 0;
  bool ctrl = (shiftFlags & 4) != 0;
  if (key.ascii == 9 && shift && !ctrl) return DosKey{0, 15, true};
  if (key.ascii != 0) return key;
  if (shift) key.shift = true;
  if (ctrl) {
    for (const ScanCodes& s : kScan)
      if (key.scan == s.plain && s.plain != s.ctrl) {
        key.scan = s.ctrl;
        break;
      }
  }
  return key;
}

int AltScanCode(unsigned char character) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kRowStart[] = {16, 30, 44};
  unsigned char lower = character >= 'A' && character <= 'Z' ? character + 32 : character;
  for (int r = 0; r < 3; ++r) {
    size_t p = kRows[r].find(static_cast<char>(lower));
    if (p != std::string_view::npos) return kRowStart[r] + static_cast<int>(p);
  }
  if (character >= '1' && character <= '9') return 120 + (character - '1');
  if (character == '0') return 129;
  return 0;
}

DecodeStep DecodeInput(std::string_view bytes, bool atEnd) {  // NOLINT(misc-no-recursion)
  if (bytes.empty()) return Partial();
  unsigned char b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 == 0x1B) {
    if (bytes.size() == 1) return Incomplete(atEnd);
    unsigned char b1 = static_cast<unsigned char>(bytes[1]);
    if (b1 == '[') return DecodeCsi(bytes, atEnd);
    if (b1 == 'O') return DecodeSs3(bytes, atEnd);
    if (b1 == 0x1B || b1 >= 0x80) return Accept(1, InputEvent::Key(27));
    int scan = AltScanCode(b1);
    if (scan != 0) return Accept(2, InputEvent::Key(0, scan));
    // Alt with a key that has no Alt code of its own: the key itself.
    // One level deep at most: the byte after ESC is not ESC here.
    DecodeStep inner = DecodeInput(bytes.substr(1), atEnd);  // NOLINT(misc-no-recursion)
    if (inner.partial) return inner;
    inner.consumed += 1;
    return inner;
  }
  if (b0 >= 0x80) return DecodeUtf8(bytes, atEnd);
  if (b0 == 0x7F || b0 == 0x08) return Accept(1, InputEvent::Key(8, 14));
  if (b0 == 0x09) return Accept(1, InputEvent::Key(9, 15));
  if (b0 == 0x0D) return Accept(1, InputEvent::Key(13, 28));
  if (b0 == 0x00) return Accept(1, std::nullopt);
  return Accept(1, InputEvent::Key(b0));
}

}  // namespace host
