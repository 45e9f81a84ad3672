// Moving between documents: following links, the back stack, the next and
// previous module of the book's module list, and stepping through the
// references of the document a link was followed from.
#pragma once

#include <string>

#include "reader/core/reader_state.h"

namespace zdt {

// Pushes (CurrentFile, CursorLine, CursorCol).  A 26th place drops the
// second-oldest one, so the place of the very first link survives.
void PushBack(ReaderState& state);
// Returns to the top place; nothing when the stack is empty.
void GoBack(ReaderState& state);
// 1 when the next / previous file of the module list was loaded, else 0.
int NextModule(ReaderState& state);
int PreviousModule(ReaderState& state);
// Enter on a link: a program, a picture, or a module (pushed first).
void FollowLinkAtCursor(ReaderState& state);
// The document part of following a link: the current place pushed, target
// loaded (unless shown already) with the cursor on targetLine (0: where it
// is), the window repainted and the hint to go back shown.
void OpenDocumentAt(ReaderState& state, const std::string& target, int targetLine);
// F8 / F7.
void NextReference(ReaderState& state);
void PreviousReference(ReaderState& state);

}  // namespace zdt
