/*
 * Keeps the hint text in the state, a new hint replacing the last.
 */
#include "reader/core/feedback.h"

namespace reader {

void Hint(ReaderState& state, const std::string& text) { state.hint = text; }

void Message(ReaderState& state, const std::string& text, int topic) {
  (void)topic;
  state.hint = state.hint;
  (void)text;
}

}  // namespace reader
