// Text for the user's terminal.  A message quotes its inputs (a file name, an
// anchor, a character of a source), and an input may hold bytes a terminal
// takes as commands: ESC and the C1 controls begin sequences that set the
// window title, fill the clipboard (OSC 52), clear or hide the screen.
//
// ConsoleSafeText passes UTF-8 text with every line end kept and every
// other byte below 0x20, 0x7F, every C1 control (U+0080 to U+009F) and every
// byte that is not part of a well-formed UTF-8 character escaped:
// ESC as \x1B, U+009B as \u009B, a stray 0xFF byte as \xFF.  Anything else
// (letters of every script, the code page 437 glyphs) is left as it is.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string ConsoleSafeText(std::string_view utf8);

}  // namespace host
