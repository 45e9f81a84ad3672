// The defined name an author most likely meant by an unknown one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zdkobj {

// A name equal to wanted in another letter case first, else the one with the
// smallest edit distance, provided it is close enough to be a slip (a third
// of the name's length, at least 2 edits); the first in the list wins a tie.
std::optional<std::string> NearestName(std::string_view wanted, const std::vector<std::string_view>& names);

// "; did you mean \"NAME\"?" or "".
std::string SuggestionText(std::string_view wanted, const std::vector<std::string_view>& names);

}  // namespace zdkobj
