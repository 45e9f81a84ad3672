// Where a run of the reader begins, when the command line names more than
// the book, as info opens a node:
//   zdt BOOK TOPIC...        the first keyword of the keyword index, else the
//                            first heading of the contents, whose text begins
//                            with TOPIC (letter case aside); Esc returns to
//                            the contents
//   zdt BOOK --search TEXT   the book search for TEXT over all modules, with
//                            the start options (quick, forget past results),
//                            its results shown
// With no match the contents stay and the hint line says so.
#pragma once

#include <string>
#include <vector>

#include "reader/core/reader_state.h"

namespace zdt {

struct StartPlace {
  enum class Kind { kContents, kTopic, kSearch } kind = Kind::kContents;
  std::string text;  // the topic or the search text
};

inline constexpr const char* kSearchOption = "--search";

// The place the words after the book name ask for: none, a topic (the
// words joined by blanks) or a search (the words after --search).
StartPlace StartPlaceOf(const std::vector<std::string>& words);

// Goes there from the contents, which start-up has just shown.
void OpenStartPlace(ReaderState& state, const StartPlace& place);

}  // namespace zdt
