#include "tools/zdkobj/usage.h"

namespace zdkobj {

// At most 24 lines of at most 79 characters, so it fits one screen.
const char* const kUsageText =
    "zdkobj SOURCE OBJECT [--width N] [--keep-lines]   book source -> object file\n"
    "zdkobj --dump OBJECT [--width N]                  object file -> source text\n"
    "Book source (to standard output with --dump): UTF-8, one line per record.\n"
    "  = Heading {#name}    1 to 9 '=' and a blank: a heading of that level (9 is\n"
    "                       hidden); {#name} at the end makes it a link target\n"
    "  #INCLUDE PIC.PCX {#pic}  any # line is a directive, passed as written:\n"
    "                       #TITLE book title, #ABOUT about line, #KEYWORD word\n"
    "  [[name|text]]        a link showing text; [[name]] shows the target's text\n"
    "  {{word}}             an in-line keyword (it goes into the keyword index)\n"
    "  \\[ \\] \\{ \\} \\| \\= \\\\   the character itself, not markup\n"
    "  text lines           a paragraph: joined and reflowed to N columns (76)\n"
    "   indented line       a line that begins with a blank is kept as written,\n"
    "  line ending in \\     and so is a line that ends in a lone backslash\n"
    "  empty line           ends the paragraph (an empty line in the book)\n"
    "  ← (ESC) at the start of a line: a reader control line, kept as written\n"
    "Characters must exist in code page 437: é ß ½ ░ ┌ are fine, € is not.\n"
    "Links never break across lines; at most 8 links and 98 bytes to a line.\n"
    "Errors name FILE:LINE:COLUMN; nothing is written then. Exit 0 ok, 1 error.\n"
    "Then: zdk BOOK.CMD (5 lines: object file, destination dir, main file or\n"
    "empty for ZDT.TOC, break level 0-8, id or empty), zdkindex DIR/ZDT.MFL,\n"
    "zdt DIR/ZDT.TOC.\n";

}  // namespace zdkobj
