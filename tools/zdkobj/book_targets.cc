/*
 * Keeps the names that links can lead to, source by source, and turns a link's text into a target
 * id or a problem message. Define enters names while the sources are read, and SetText and
 * SetFirstHeading complete them; the resolving methods search what has been entered so far, so a
 * link to a later name resolves once that name is defined. Sources are addressed by their place in
 * the constructor's list, which is not range-checked.
 */
#include "tools/zdkobj/book_targets.h"

#include <algorithm>

#include "bookformat/book_ceilings.h"
#include "tools/zdkobj/includes.h"
#include "tools/zdkobj/name_suggestion.h"

namespace zdkobj {

BookTargets::BookTargets(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    File f;
    f.path = NormalPath(p);
    // The first of two equal paths keeps the entry. The second still gets a File of its own, so
    // that files_ stays in step with the callers' source numbers.
    byPath_.try_emplace(f.path, files_.size());
    files_.push_back(std::move(f));
  }
}

int16_t BookTargets::NewId() {
  // The count runs on past the ceiling. An id above 32,767 comes back negative, the 40,000th as
  // -25,536, so test an id against 0, not for being positive.
  if (++requested_ > bookformat::kMaxTargetIds) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(requested_));
}

size_t BookTargets::Hash(std::string_view name) {
  // FNV-1a: short names, no need for more.
  size_t h = 1469598103934665603ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

long BookTargets::FindIndex(const File& f, std::string_view name) {
  if (f.slots.empty()) return -1;
  const size_t mask = f.slots.size() - 1;
  const size_t hash = Hash(name);
  // Ends without a bound of its own because Define leaves at least half of the slots empty.
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const File::Slot& slot = f.slots[at];
    if (slot.index == 0) return -1;
    if (slot.hash == static_cast<uint32_t>(hash) && f.order[slot.index - 1] == name)
      return static_cast<long>(slot.index - 1);
  }
}

const BookTargets::Target* BookTargets::Define(size_t source, const std::string& name, const Target& target) {
  File& f = files_[source];
  // The first definition wins. The pointer leads into a vector and holds until the next Define in
  // this source; nullptr means that the name was new.
  if (long i = FindIndex(f, name); i >= 0) return &f.targets[static_cast<size_t>(i)];
  f.order.push_back(name);
  f.targets.push_back(target);
  auto place = [&f](size_t index) {
    const size_t hash = Hash(f.order[index]), mask = f.slots.size() - 1;
    size_t at = hash & mask;
    while (f.slots[at].index != 0) at = (at + 1) & mask;
    f.slots[at] = {static_cast<uint32_t>(index + 1), static_cast<uint32_t>(hash)};
  };
  // At most half full, so that a search ends soon at an empty slot.
  if (f.order.size() * 2 > f.slots.size()) {
    // A slot depends on the mask, so growing places every name anew, the one just added included.
    // The 9th name makes 18 > 16 and the table grows to 32.
    f.slots.assign(std::max<size_t>(16, f.slots.size() * 2), File::Slot{});
    for (size_t i = 0; i < f.order.size(); ++i) place(i);
  } else {
    place(f.order.size() - 1);
  }
  return nullptr;
}

void BookTargets::SetText(size_t source, const std::string& name, const std::string& text) {
  File& f = files_[source];
  long i = FindIndex(f, name);
  if (i < 0) return;
  Target& t = f.targets[static_cast<size_t>(i)];
  t.text = text;
  // firstHeading is a copy, so its text must follow. Id 0 is left out because targets past the
  // ceiling share it.
  if (f.firstHeading.id != 0 && f.firstHeading.id == t.id) f.firstHeading.text = text;
}

void BookTargets::SetFirstHeading(size_t source, const Target& target) {
  if (files_[source].firstHeading.id == 0) files_[source].firstHeading = target;
}

const BookTargets::Target* BookTargets::Find(size_t source, const std::string& name) const {
  const File& f = files_[source];
  long i = FindIndex(f, name);
  return i < 0 ? nullptr : &f.targets[static_cast<size_t>(i)];
}

std::optional<size_t> BookTargets::FindSource(size_t from, std::string_view path) const {
  if (path.empty()) return std::nullopt;
  std::string wanted = path[0] == '/' ? NormalPath(path) : NormalPath(DirectoryOf(files_[from].path) + std::string(path));
  auto found = byPath_.find(wanted);
  if (found == byPath_.end()) return std::nullopt;
  return found->second;
}

LinkResolution BookTargets::ResolveIn(size_t source, const std::string& name, const std::string& what) const {
  LinkResolution r;
  const File& f = files_[source];
  if (name.empty()) {
    if (f.firstHeading.id == 0) {
      r.problem = what + " has no heading for the link to lead to";
      return r;
    }
    r.target = LinkTarget{f.firstHeading.id, f.firstHeading.text};
    return r;
  }
  if (const Target* t = Find(source, name)) {
    // A target defined without an id resolves too, with id 0 and no problem text.
    r.target = LinkTarget{t->id, t->text};
    return r;
  }
  std::vector<std::string_view> names(f.order.begin(), f.order.end());
  r.problem = "unknown link name \"" + name + "\"" + (what.empty() ? "" : " in " + what) + SuggestionText(name, names);
  return r;
}

LinkResolution BookTargets::ResolveKitName(size_t from, const std::string& name) const {
  size_t hash = name.find('#');
  if (hash == std::string::npos) {
    if (const Target* t = Find(from, name)) return {LinkTarget{t->id, t->text}, {}};
    if (auto other = FindSource(from, name)) return ResolveIn(*other, "", name);
    // The name is known to be missing here; the call serves to word the problem, with suggestions
    // from this source's names.
    return ResolveIn(from, name, "");
  }
  std::string file = name.substr(0, hash), inner = name.substr(hash + 1);
  auto other = FindSource(from, file);
  if (!other) {
    LinkResolution r;
    r.problem = "the link names the file \"" + file + "\", which is not one of the book's sources";
    return r;
  }
  return ResolveIn(*other, inner, file);
}

}  // namespace zdkobj
