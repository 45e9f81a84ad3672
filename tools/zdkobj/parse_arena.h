// The memory of the Markdown parser's trees.  A book's parse makes millions
// of small blocks (nodes, text, delimiters) and frees them all when the
// tree goes; one arena serves them, handing out and taking back without a
// call to malloc for each, and the tree goes at once when it is released,
// without a walk over its nodes.  Inside the converter only.
#pragma once

struct cmark_mem;

namespace zdkobj {

// The allocator to give the parser; it throws std::bad_alloc when memory
// runs out (the library's own one would abort the program).
cmark_mem* ParseMemory();

// A tree made with ParseMemory() lives from TreeMade until TreeReleased;
// the arena's blocks are used again once no tree is left.  The conversion
// holds one tree at a time, so each parse starts on an empty arena.
void TreeMade();
void TreeReleased();

}  // namespace zdkobj
