#include "tools/zdkobj/usage.h"

namespace zdkobj {

// At most 24 lines of at most 79 characters, so it fits one screen.
const char* const kUsageText =
    "zdkobj [OPTIONS] SOURCE... OBJECT  sources in order -> object file\n"
    "zdkobj --dump OBJECT [OUT|-]       object file -> kit source (-, none: stdout)\n"
    "  --width N (1-78; 76) --keep-lines --strict --keywords headings --allow DIR\n"
    "  --pictures 16|256 (640x480 in 16 colours, 320x200 in 256; default by picture)\n"
    "Kit source: UTF-8, a line a record, tabs every 8.  = Heading {#name}: 1-9 '='\n"
    "  (9 hidden), {#name} a link target; #TITLE #ABOUT #KEYWORD #INCLUDE f {#n} ...\n"
    "  [[name|text]] [[name]] [[file.txt#name]]: links (one line); {{word}} keyword\n"
    "  \\[ \\] \\{ \\} \\| \\= \\\\ the character itself.  Text lines are reflowed (an empty\n"
    "  line ends the paragraph); a line beginning with a blank or ending in a lone \\\n"
    "  is kept as written; ←R5 (ESC and a letter) is a reader control line.\n"
    "  Code page 437 only: é ß ½ ░ ┌ are fine, € is not; ◙ ♪ → never; ► ◄ ▬ ≤ ≥ not\n"
    "  in text; ↑ never first on a line, # never first in a heading.\n"
    "Markdown (.md): CommonMark with GitHub's tables, autolinks, ~~ and task lists.\n"
    "  # to ###### headings 1-6, linked by their GitHub anchors; paragraphs are\n"
    "  reflowed, hard breaks kept; lists (∙ 1.) hang-indented; > quotes behind │;\n"
    "  code and HTML kept, 4 blanks in; tables in box lines; *em* **b** `c` plain.\n"
    "  [t](#anchor) [t](file.md#anchor) [t](file.md): links; ![alt](p.png) and links\n"
    "  to .png .jpg .pcx: picture links (PNG, JPEG made PCX files beside OBJECT);\n"
    "  other links show their address.  <!-- keywords: a, b --> adds keywords;\n"
    "  front matter title: and about: (else the first # heading is the title).\n"
    "  Quotes, dashes, arrows, ©, ™, box lines take their nearest code page 437\n"
    "  form; other characters show as ? with a warning (--strict: an error).\n"
    "Errors: FILE:LINE:COLUMN, nothing written, exit 1 (2: wrong command); warnings\n"
    "do not stop it.  Then zdk BOOK.CMD and zdkindex; zdkbook does all in one run.\n";

}  // namespace zdkobj
