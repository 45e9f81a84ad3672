/*
 * Feeds hand-written byte strings to DecodeInput and AltScanCode and compares the results with the
 * events or scan codes a DOS program should get. Most tests go through DecodeAll, which steps over
 * a burst as if nothing followed it, and then reduce a key to one number with CodeOf so that a
 * table row can hold it. Mouse and paste events are compared whole instead. The partial and
 * arbitrary-byte tests call DecodeInput directly, because they check the consumed and partial
 * fields that DecodeAll does not return.
 */
#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// The reader's code of a decoded key: its character, or 500 + scan, 1000 +
// scan with Shift.
int CodeOf(const InputEvent& e) {
  if (e.key.ascii != 0) return e.key.ascii;
  // The ranges cannot collide: characters end at 255, and the highest scan code in the header,
  // 259, gives 759 plain or 1259 with Shift. Shift+F10 is scan 93 with shift, so 1093; Ctrl+F10 is
  // scan 103 without it, so 603. The kind is not looked at: a mouse event, whose key stays at its
  // defaults, would give 500.
  return e.key.scan + (e.key.shift ? 1000 : 500);
}

// Decodes a whole burst as one read of the terminal.
std::vector<InputEvent> DecodeAll(std::string_view bytes) {
  std::vector<InputEvent> out;
  while (!bytes.empty()) {
    // With atEnd true an unfinished sequence is resolved here instead of being reported as
    // partial, so a trailing ESC comes out as the Esc key.
    DecodeStep step = DecodeInput(bytes, true);
    EXPECT_GT(step.consumed, 0u);
    // EXPECT_GT records the failure but does not stop; without this break a step of 0 bytes would
    // leave the input unchanged and loop forever.
    if (step.consumed == 0) break;
    // Bytes consumed without an event leave no trace in the result, so an empty vector means that
    // the whole burst was dropped.
    if (step.event) out.push_back(*step.event);
    bytes.remove_prefix(step.consumed);
  }
  return out;
}

// One row of the key table: a label for failure messages, the bytes the terminal sends, and the
// expected number in the form CodeOf gives.
struct KeyCase {
  const char* name;
  std::string bytes;
  int code;
};

// Makes a failing sequence readable in a test message: ESC becomes \e, other bytes outside
// printable ASCII become two hex digits, and the rest stay as they are.
std::string Printable(const std::string& bytes) {
  std::string out;
  // The bytes are taken as unsigned so that 0xC3 gives the digit indexes 12 and 3, hence \xc3; as
  // a negative char it would index before the start of the digit string.
  for (unsigned char c : bytes) {
    if (c == 0x1B)
      out += "\\e";
    else if (c < 0x20 || c >= 0x7F)
      out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    else
      out += static_cast<char>(c);
  }
  return out;
}

TEST(KeyDecoder, ShouldReadEveryKeyOfXtermAndTheLinuxConsole) {
  // Codes are 500 or 1000 plus the scan: Ctrl+Left is 500 + 115 = 615, and Ctrl+Shift+Right is
  // 1000 + 116 = 1116, since Ctrl chooses the scan while Shift is still reported. The Alt rows
  // split their literals because a hex escape takes in all hex digits after it: written in one
  // piece, ESC and "f" would be read as the single escape \x1bf.
  const std::vector<KeyCase> cases = {
      // xterm, normal and application cursor mode
      {"Up", "\x1b[A", 572},
      {"Down", "\x1b[B", 580},
      {"Right", "\x1b[C", 577},
      {"Left", "\x1b[D", 575},
      {"Up (SS3)", "\x1bOA", 572},
      {"Right (SS3)", "\x1bOC", 577},
      {"Home", "\x1b[H", 571},
      {"End", "\x1b[F", 579},
      {"Home (SS3)", "\x1bOH", 571},
      {"End (SS3)", "\x1bOF", 579},
      {"Shift+Up", "\x1b[1;2A", 1072},
      {"Shift+Down", "\x1b[1;2B", 1080},
      {"Shift+Right", "\x1b[1;2C", 1077},
      {"Shift+Left", "\x1b[1;2D", 1075},
      {"Shift+Home", "\x1b[1;2H", 1071},
      {"Shift+End", "\x1b[1;2F", 1079},
      {"Ctrl+Left", "\x1b[1;5D", 615},
      {"Ctrl+Right", "\x1b[1;5C", 616},
      {"Ctrl+Up", "\x1b[1;5A", 641},
      {"Ctrl+Down", "\x1b[1;5B", 645},
      {"Ctrl+Home", "\x1b[1;5H", 619},
      {"Ctrl+End", "\x1b[1;5F", 617},
      {"Alt+Up", "\x1b[1;3A", 652},
      {"Alt+Left", "\x1b[1;3D", 655},
      {"Ctrl+Shift+Right", "\x1b[1;6C", 1116},
      {"Ins", "\x1b[2~", 582},
      {"Del", "\x1b[3~", 583},
      {"PgUp", "\x1b[5~", 573},
      {"PgDn", "\x1b[6~", 581},
      {"Shift+Ins", "\x1b[2;2~", 1082},
      {"Shift+Del", "\x1b[3;2~", 1083},
      {"Shift+PgUp", "\x1b[5;2~", 1073},
      {"Shift+PgDn", "\x1b[6;2~", 1081},
      {"Ctrl+PgUp", "\x1b[5;5~", 632},
      {"Ctrl+PgDn", "\x1b[6;5~", 618},
      {"Ctrl+Del", "\x1b[3;5~", 647},
      {"F1", "\x1bOP", 559},
      {"F2", "\x1bOQ", 560},
      {"F3", "\x1bOR", 561},
      {"F4", "\x1bOS", 562},
      {"F5", "\x1b[15~", 563},
      {"F6", "\x1b[17~", 564},
      {"F7", "\x1b[18~", 565},
      {"F8", "\x1b[19~", 566},
      {"F9", "\x1b[20~", 567},
      {"F10", "\x1b[21~", 568},
      {"F11", "\x1b[23~", 633},
      {"F12", "\x1b[24~", 634},
      {"Shift+F1", "\x1b[1;2P", 1084},
      {"Shift+F1 (SS3 form)", "\x1bO2P", 1084},
      {"Shift+F1 (SS3 form with a 1)", "\x1bO1;2P", 1084},
      {"Ctrl+F4 (SS3 form with a 1)", "\x1bO1;5S", 597},
      {"Shift+F4", "\x1b[1;2S", 1087},
      {"Shift+F7", "\x1b[18;2~", 1090},
      {"Shift+F10", "\x1b[21;2~", 1093},
      {"Shift+F12", "\x1b[24;2~", 1136},
      {"Ctrl+F1", "\x1b[1;5P", 594},
      {"Ctrl+F10", "\x1b[21;5~", 603},
      {"Alt+F1", "\x1b[1;3P", 604},
      {"Alt+F10", "\x1b[21;3~", 613},
      {"Shift+Tab", "\x1b[Z", 1015},
      // the Linux console (and screen/tmux with its own terminfo)
      {"Home (linux)", "\x1b[1~", 571},
      {"End (linux)", "\x1b[4~", 579},
      {"F1 (linux)", "\x1b[[A", 559},
      {"F5 (linux)", "\x1b[[E", 563},
      {"Shift+F3 (linux F13)", "\x1b[25~", 1086},
      {"Shift+F7 (linux F17)", "\x1b[31~", 1090},
      {"Shift+F10 (linux F20)", "\x1b[34~", 1093},
      // rxvt
      {"Home (rxvt)", "\x1b[7~", 571},
      {"End (rxvt)", "\x1b[8~", 579},
      {"F1 (rxvt)", "\x1b[11~", 559},
      {"Shift+Right (rxvt)", "\x1b[c", 1077},
      {"Shift+Up (rxvt)", "\x1b[a", 1072},
      {"Ctrl+Left (rxvt)", "\x1bOd", 615},
      {"Shift+Home (rxvt)", "\x1b[7$", 1071},
      {"Ctrl+Home (rxvt)", "\x1b[7^", 619},
      // characters and control keys
      {"a", "a", 'a'},
      {"Enter", "\r", 13},
      {"Tab", "\t", 9},
      {"Backspace (DEL)", "\x7f", 8},
      {"Backspace (BS)", "\x08", 8},
      {"Ctrl+C", "\x03", 3},
      {"Ctrl+S", "\x13", 19},
      {"Ctrl+T", "\x14", 20},
      {"Ctrl+Y", "\x19", 25},
      {"Ctrl+F", "\x06", 6},
      {"Ctrl+G", "\x07", 7},
      {"keypad Enter", "\x1bOM", 13},
      {"keypad 5", "\x1bOu", '5'},
      // Alt+letter as ESC and the letter
      {"Alt+F",
       "\x1b"
       "f",
       533},
      {"Alt+F (capital)",
       "\x1b"
       "F",
       533},
      {"Alt+E",
       "\x1b"
       "e",
       518},
      {"Alt+V",
       "\x1b"
       "v",
       547},
      {"Alt+S",
       "\x1b"
       "s",
       531},
      {"Alt+N",
       "\x1b"
       "n",
       549},
      {"Alt+H",
       "\x1b"
       "h",
       535},
      {"Alt+C",
       "\x1b"
       "c",
       546},
      {"Alt+Q",
       "\x1b"
       "q",
       516},
      {"Alt+M",
       "\x1b"
       "m",
       550},
      {"Alt+1",
       "\x1b"
       "1",
       620},
      {"Alt+Enter (no Alt code)", "\x1b\r", 13},
      // typed Unicode to code page 437
      {"e acute", "\xc3\xa9", 0x82},
      {"pound sign", "\xc2\xa3", 0x9C},
      {"box corner", "\xe2\x94\x8c", 0xDA},
  };
  for (const KeyCase& c : cases) {
    std::vector<InputEvent> events = DecodeAll(c.bytes);
    // Exactly one event must come out, so a sequence cut short, with its tail read as typed
    // characters, fails here. The ASSERT also protects the events[0] accesses below.
    ASSERT_EQ(events.size(), 1u) << c.name << " " << Printable(c.bytes);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::kKey) << c.name;
    EXPECT_EQ(CodeOf(events[0]), c.code) << c.name << " " << Printable(c.bytes);
  }
}

TEST(KeyDecoder, ShouldMarkTheStartAndTheEndOfABracketedPaste) {
  // The text between the markers decodes as ordinary keys, with the carriage return still 13, so
  // whoever reads the events has to remember that a paste is open.
  std::vector<InputEvent> events = DecodeAll("\x1b[200~a\rq\x1b[201~");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], InputEvent::Key(0, kPasteStartScan));
  EXPECT_EQ(CodeOf(events[1]), 'a');
  EXPECT_EQ(CodeOf(events[2]), 13);
  EXPECT_EQ(CodeOf(events[3]), 'q');
  EXPECT_EQ(events[4], InputEvent::Key(0, kPasteEndScan));
}

TEST(KeyDecoder, ShouldDropWhatCodePage437CannotShowAndUnknownSequences) {
  // The NUL byte needs the count constructor: std::string("\0") would be empty, DecodeAll would
  // never enter its loop, and the case would pass without testing anything.
  for (const std::string& bytes : {std::string("\xe2\x82\xac"),  // euro sign
                            std::string("\x1b[I"),        // focus in
                            std::string("\x1b[99~"),      // no such key
                            std::string("\xff"),          // not UTF-8
                            std::string(1, '\0')}) {
    EXPECT_TRUE(DecodeAll(bytes).empty()) << Printable(bytes);
  }
}

TEST(KeyDecoder, ShouldWaitForTheRestOfASequenceUnlessTheBurstEnded) {
  // The prefixes stop at different depths: after ESC, inside the parameters, after SS3, inside an
  // SGR report, one byte into the three that follow ESC [ M, halfway through a two-byte character,
  // and before the letter of a Linux console function key.
  for (std::string prefix : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[1;2", "\x1bO", "\x1b[<0;10",
                             "\x1b[M ", "\xc3", "\x1b[["}) {
    DecodeStep step = DecodeInput(prefix, false);
    EXPECT_TRUE(step.partial) << Printable(prefix);
    // Nothing may be consumed from a partial input, because the caller has to present the same
    // bytes again with the later ones appended.
    EXPECT_EQ(step.consumed, 0u) << Printable(prefix);
  }
  // A lone ESC with nothing after it is the Esc key.
  DecodeStep lone = DecodeInput("\x1b", true);
  ASSERT_TRUE(lone.event);
  EXPECT_EQ(CodeOf(*lone.event), 27);
  EXPECT_EQ(lone.consumed, 1u);
  // ESC ESC: the first is Esc at once, the second starts anew.
  std::vector<InputEvent> two = DecodeAll("\x1b\x1b[A");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(CodeOf(two[0]), 27);
  // The Up after the first ESC stays a plain 572; the pair is not merged into Alt+Up, which would
  // be 652.
  EXPECT_EQ(CodeOf(two[1]), 572);
}

TEST(KeyDecoder, ShouldReadSeveralKeysOfOneBurstInOrder) {
  std::vector<InputEvent> events = DecodeAll("ab\x1b[1;2C\x1bOP\r");
  std::vector<int> codes;
  codes.reserve(events.size());
  for (const InputEvent& e : events) codes.push_back(CodeOf(e));
  // Comparing whole vectors checks number and order together, so a sequence that swallowed the
  // first byte of the next key would show up.
  EXPECT_EQ(codes, (std::vector<int>{'a', 'b', 1077, 559, 13}));
}

TEST(KeyDecoder, ShouldReadMouseReportsInSgrAndX10Form) {
  struct MouseCase {
    std::string bytes;
    InputEvent event;
  };
  // SGR reports give the column before the row, while InputEvent::Mouse takes the row first:
  // "0;10;5" is row 5, column 10. X10 bytes carry their value plus 32, so the bytes after "M" in
  // the second X10 row, 34, 42 and 37, mean button code 2, column 10 and row 5. Terminal codes 1
  // (middle) and 2 (right) swap to the driver's 2 and 1. A column of 0 is raised to 1, and 123456
  // is cut to kMaxTerminalCell.
  const std::vector<MouseCase> cases = {
      {"\x1b[<0;10;5M", InputEvent::Mouse(MouseAction::kPress, 0, 5, 10)},
      {"\x1b[<0;10;5m", InputEvent::Mouse(MouseAction::kRelease, 0, 5, 10)},
      {"\x1b[<2;1;1M", InputEvent::Mouse(MouseAction::kPress, 1, 1, 1)},      // right
      {"\x1b[<1;80;25M", InputEvent::Mouse(MouseAction::kPress, 2, 25, 80)},  // middle
      {"\x1b[<32;12;7M", InputEvent::Mouse(MouseAction::kMotion, 0, 7, 12)},
      {"\x1b[<4;3;3M", InputEvent::Mouse(MouseAction::kPress, 0, 3, 3)},  // with Shift
      // The terminal's cell, past the grid of a larger terminal too.
      {"\x1b[<0;200;90M", InputEvent::Mouse(MouseAction::kPress, 0, 90, 200)},
      {"\x1b[<0;0;123456M", InputEvent::Mouse(MouseAction::kPress, 0, kMaxTerminalCell, 1)},
      {"\x1b[M !!", InputEvent::Mouse(MouseAction::kPress, 0, 1, 1)},
      {"\x1b[M\"*%", InputEvent::Mouse(MouseAction::kPress, 1, 5, 10)},
      {"\x1b[M#*%", InputEvent::Mouse(MouseAction::kRelease, 3, 5, 10)},
      {"\x1b[M@+%", InputEvent::Mouse(MouseAction::kMotion, 0, 5, 11)},
      // X10 cannot carry a cell past 223: the far side.
      {"\x1b[M \xE0 ", InputEvent::Mouse(MouseAction::kPress, 0, kMaxTerminalCell, 192)},
  };
  for (const MouseCase& c : cases) {
    std::vector<InputEvent> events = DecodeAll(c.bytes);
    ASSERT_EQ(events.size(), 1u) << Printable(c.bytes);
    EXPECT_EQ(events[0], c.event) << Printable(c.bytes);
  }
  // The wheel in either form, as keys of its own; sideways steps and the
  // SGR form's wheel releases give nothing.
  std::vector<InputEvent> wheel =
      DecodeAll("\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<64;5;5m\x1b[<66;5;5M\x1b[Ma%%\x1b[M`%%");
  // Six reports give four events. In the X10 form "a" is 97 - 32 = 65, a step down, and the
  // backquote is 96 - 32 = 64, a step up.
  EXPECT_EQ(wheel, (std::vector<InputEvent>{
                       InputEvent::Key(0, kWheelUpScan), InputEvent::Key(0, kWheelDownScan),
                       InputEvent::Key(0, kWheelDownScan), InputEvent::Key(0, kWheelUpScan)}));
}

TEST(KeyDecoder, ShouldAlwaysMakeProgressOnArbitraryBytes) {
  // Bytes biased towards the ones sequences are made of.
  static constexpr char kAlphabet[] =
      "\x1b[O<;~$^@M0123456789ABCDHFPQRSZabcdmjy\xc3\xa9\xe2\x80\xff\x7f\r";
  // A fixed seed makes a failure repeat on each run, and unsigned arithmetic lets the
  // multiplication wrap without undefined behaviour.
  unsigned seed = 12345;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    // Gives lengths from 1 to 12. The upper bits are used because the low bits of such a generator
    // repeat after short periods.
    int length = 1 + static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 12;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      // The - 1 leaves out the literal's terminating NUL.
      bytes += kAlphabet[(seed >> 16) % (sizeof kAlphabet - 1)];
    }
    std::string_view rest = bytes;
    int steps = 0;
    // Each good step uses at least one byte, so 12 bytes need at most 12 steps; the cap only
    // bounds the loop, and the check for an empty rest after it catches a run that hit the cap.
    while (!rest.empty() && steps++ < 100) {
      // The same bytes are decoded both ways at each position: without atEnd the decoder may ask
      // for more, with it a result is required. Only the second result moves the input on.
      DecodeStep partial = DecodeInput(rest, false);
      if (!partial.partial) {
        ASSERT_GT(partial.consumed, 0u) << Printable(bytes);
        ASSERT_LE(partial.consumed, rest.size()) << Printable(bytes);
      }
      DecodeStep step = DecodeInput(rest, true);
      ASSERT_FALSE(step.partial) << Printable(bytes);
      ASSERT_GT(step.consumed, 0u) << Printable(bytes);
      // Checked before remove_prefix, whose behaviour is undefined for a count beyond the size of
      // the view.
      ASSERT_LE(step.consumed, rest.size()) << Printable(bytes);
      if (step.event && step.event->kind == InputEvent::Kind::kMouse) {
        EXPECT_GE(step.event->mouse.row, 1);
        EXPECT_LE(step.event->mouse.row, kMaxTerminalCell);
        EXPECT_GE(step.event->mouse.column, 1);
        EXPECT_LE(step.event->mouse.column, kMaxTerminalCell);
      }
      rest.remove_prefix(step.consumed);
    }
    ASSERT_TRUE(rest.empty()) << Printable(bytes);
  }
}

TEST(KeyDecoder, ShouldNameTheAltScanCodesOfTheKeyboardRows) {
  // The first and last letters of each keyboard row are checked, in mixed case, so a shifted or
  // shortened row is noticed.
  EXPECT_EQ(AltScanCode('q'), 16);
  EXPECT_EQ(AltScanCode('P'), 25);
  EXPECT_EQ(AltScanCode('a'), 30);
  EXPECT_EQ(AltScanCode('l'), 38);
  EXPECT_EQ(AltScanCode('z'), 44);
  EXPECT_EQ(AltScanCode('m'), 50);
  // The digits follow the keyboard and not their values: 1 is 120 and 0, standing after 9, is 129.
  EXPECT_EQ(AltScanCode('0'), 129);
  EXPECT_EQ(AltScanCode('.'), 0);
}

}  // namespace
}  // namespace host
