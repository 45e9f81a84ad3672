#include "tools/zdkobj/book_targets.h"

#include "tools/zdkobj/includes.h"
#include "tools/zdkobj/name_suggestion.h"

namespace zdkobj {

BookTargets::BookTargets(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    File f;
    f.path = NormalPath(p);
    files_.push_back(std::move(f));
  }
}

int16_t BookTargets::NewId() {
  if (lastId_ == INT16_MAX) return 0;
  return ++lastId_;
}

const BookTargets::Target* BookTargets::Define(size_t source, const std::string& name, const Target& target) {
  File& f = files_[source];
  auto [it, added] = f.names.emplace(name, target);
  if (!added) return &it->second;
  f.order.push_back(name);
  return nullptr;
}

void BookTargets::SetText(size_t source, const std::string& name, const std::string& text) {
  auto found = files_[source].names.find(name);
  if (found != files_[source].names.end()) found->second.text = text;
  if (files_[source].firstHeading.id != 0 && found != files_[source].names.end() &&
      files_[source].firstHeading.id == found->second.id)
    files_[source].firstHeading.text = text;
}

void BookTargets::SetFirstHeading(size_t source, const Target& target) {
  if (files_[source].firstHeading.id == 0) files_[source].firstHeading = target;
}

const BookTargets::Target* BookTargets::Find(size_t source, const std::string& name) const {
  auto found = files_[source].names.find(name);
  return found == files_[source].names.end() ? nullptr : &found->second;
}

std::optional<size_t> BookTargets::FindSource(size_t from, std::string_view path) const {
  if (path.empty()) return std::nullopt;
  std::string wanted = path[0] == '/' ? NormalPath(path) : NormalPath(DirectoryOf(files_[from].path) + std::string(path));
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i].path == wanted) return i;
  return std::nullopt;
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
