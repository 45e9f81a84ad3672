#include "tools/zdkobj/usage.h"

namespace zdkobj {

// At most 24 lines of at most 79 characters, so it fits one screen.
const char* const kUsageText =
    "zdkobj [OPTIONS] SOURCE... OBJECT  sources in order -> object file\n"
    "zdkobj --dump OBJECT [OUT|-]       object file -> kit source (-, none: stdout)\n"
    "  --width N (1-78; 76) --keep-lines --strict --keywords headings --break N\n"
    "  --allow DIR  --pictures 16|256|auto  --warnings FILE (every warning)  -v\n"
    "Kit source: UTF-8, a line a record, tabs every 8.  = Heading {#name}: 1-9 '='\n"
    "  (9 hidden), {#name} a link target; #TITLE #ABOUT #KEYWORD #INCLUDE f {#n} ...\n"
    "  [[name|text]] [[name]] [[file.txt#name]]: links (one line); {{word}} keyword\n"
    "  \\[ \\] \\{ \\} \\| \\= \\\\ the character itself.  Text lines are reflowed (an empty\n"
    "  line ends the paragraph); a line beginning with a blank or ending in a lone \\\n"
    "  is kept as written; ←R5 (ESC and a letter) is a reader control line.\n"
    "  Code page 437 only: é ß ½ ░ ┌ are fine, € is not; ◙ ♪ → never; ► ◄ ▬ ≤ ≥ not\n"
    "  in text; ↑ never first on a line, # never first in a heading.\n"
    "Markdown (.md): CommonMark, GitHub's tables, autolinks, ~~, tasks, footnotes.\n"
    "  # to ###### headings 1-6, linked by GitHub anchors, {#id} or an HTML id;\n"
    "  paragraphs reflowed; lists (\u2219 1.) hang-indented; > quotes behind \u2502; code\n"
    "  kept, 4 in, a wide line going on behind \u00bb; tables in box lines, fitted;\n"
    "  HTML mapped (tables, lists, <br> <a> <sup> <pre>), other tags dropped.\n"
    "  [t](#anchor) [t](file.md#anchor) [t](file.md): links; ![a](p.png) and links\n"
    "  to .png .jpg .pcx: pictures (made PCX files); other addresses and footnotes:\n"
    "  [1] in the text, listed at the section's end.  <!-- keywords: a, b -->;\n"
    "  front matter title: about:.  Characters without a code page 437 form show ?\n"
    "  and a link to a missing anchor its text, with a warning (--strict: errors).\n"
    "Errors: FILE:LINE:COLUMN, nothing written, exit 1 (2: wrong command); warnings\n"
    "do not stop it.  Then zdk BOOK.CMD and zdkindex; zdkbook does all in one run.\n";

}  // namespace zdkobj
