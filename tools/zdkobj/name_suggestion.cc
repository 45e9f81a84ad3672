#include "tools/zdkobj/name_suggestion.h"

#include <algorithm>

namespace zdkobj {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Levenshtein distance, one row at a time; a case difference costs nothing,
// as equal names in other letters were tried first.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string> NearestName(std::string_view wanted, const std::vector<std::string_view>& names) {
  for (std::string_view n : names)
    if (EqualIgnoringCase(n, wanted)) return std::string(n);
  const size_t limit = std::max<size_t>(2, wanted.size() / 3);
  std::optional<std::string> best;
  size_t bestDistance = limit + 1;
  for (std::string_view n : names) {
    // Names whose lengths alone differ by more than the limit cannot be near.
    size_t lengthGap = n.size() > wanted.size() ? n.size() - wanted.size() : wanted.size() - n.size();
    if (lengthGap > limit) continue;
    size_t d = Distance(wanted, n);
    if (d < bestDistance) {
      bestDistance = d;
      best = std::string(n);
    }
  }
  if (best) return best;
  // A short name of a longer heading ("#DEP0111" for "### DEP0111: ..."):
  // the first name that begins with it and a "-".
  for (std::string_view n : names)
    if (n.size() > wanted.size() + 1 && n[wanted.size()] == '-' && EqualIgnoringCase(n.substr(0, wanted.size()), wanted))
      return std::string(n);
  return best;
}

std::string SuggestionText(std::string_view wanted, const std::vector<std::string_view>& names) {
  auto near = NearestName(wanted, names);
  return near ? "; did you mean \"" + *near + "\"?" : std::string();
}

}  // namespace zdkobj
