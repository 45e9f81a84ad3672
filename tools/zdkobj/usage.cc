#include "tools/zdkobj/usage.h"

namespace zdkobj {

// At most 24 lines of at most 79 characters, so it fits one screen.
const char* const kUsageText =
    "zdkobj SOURCE OBJECT [--width N] [--keep-lines]   book source -> object file\n"
    "zdkobj --dump OBJECT [--width N]   object file -> source on standard output\n"
    "Book source: UTF-8 text, one line per object record; tabs stop every 8 columns.\n"
    "  = Heading {#name}    1 to 9 '=' and a blank: a heading of that level (9 is\n"
    "                       hidden); {#name} at the end makes it a link target\n"
    "  #INCLUDE PIC.PCX {#pic}  any # line is a directive, passed as written:\n"
    "                       #TITLE book title, #ABOUT about line, #KEYWORD word\n"
    "  [[name|text]]        a link showing text, [[name]] the target's text (or its\n"
    "                       file name); a link stands on one source line\n"
    "  {{word}}             an in-line keyword (it goes into the keyword index)\n"
    "  \\[ \\] \\{ \\} \\| \\= \\\\   the character itself, not markup\n"
    "  text lines           a paragraph: joined, reflowed to N columns (76; 1-98);\n"
    "                       blanks inside a line kept; --keep-lines: no reflowing\n"
    "   indented line       a line that begins with a blank is kept as written,\n"
    "  line ending in \\     and so is one ending in a lone \\ (the \\ is dropped)\n"
    "  empty line           ends the paragraph (an empty line in the book)\n"
    "  ←R5 (ESC, letter)    a reader control line, kept as written\n"
    "Code page 437 only: é ß ½ ░ ┌ are fine, € is not; ◙ ♪ → never (they break\n"
    "book files). Refused in text: the marks ► ◄ ▬ ≤ ≥, ↑ first on a line, # first\n"
    "in a heading. Links never break; at most 8 links and 98 bytes to a line.\n"
    "Errors name FILE:LINE:COLUMN, nothing is written, exit 1 (0 when all is well).\n"
    "OBJECT must not be SOURCE. Then: zdk BOOK.CMD (5 lines: object file, book dir,\n"
    "main file or empty: ZDT.TOC, break level 0-8, id), zdkindex DIR/ZDT.MFL, zdt.\n";

}  // namespace zdkobj
