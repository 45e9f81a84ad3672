// "Go to index entry" (the key i): a field in which the first letters of a
// keyword index entry are typed; Tab completes them to the longest
// beginning the entries share, and when that is all there is to complete,
// lists those entries and, pressed again, puts each of them in the field in
// turn; Enter goes where the entry leads (as a link there is followed), Esc
// goes nowhere.  A name given more than once is listed with the heading it
// leads to, and Tab's turn picks one of them.
#pragma once

#include "reader/core/reader_state.h"

namespace zdt {

void GoToIndexEntry(ReaderState& state);

}  // namespace zdt
