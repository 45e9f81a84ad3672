#include "host/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "host/run_error.h"

namespace host {

std::string ToHostSeparators(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

bool NamesADrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

static char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

static bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 || stat(path.c_str(), &st) == 0;
}

static bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of dir whose name equals component ignoring case; the smallest in
// byte order when there are several.  On the way to a deeper name only
// directories count, so a file BOOK does not hide the directory book/.
static std::optional<std::string> MatchInDirectory(const std::string& dir, const std::string& component,
                                                   bool directoryOnly) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!SameNameIgnoringCase(n, component) || (best && n >= *best)) continue;
    if (directoryOnly && !IsDirectory(dir + std::string(n))) continue;
    best = std::string(n);
  }
  closedir(d);
  return best;
}

// Resolves the components one by one.  prefix is what has been resolved so
// far ("" or "/" or "a/b/").
static std::optional<std::string> ResolveComponents(const std::string& path, bool lastMayBeNew,
                                                    bool* lastWasNew) {
  std::string prefix;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    prefix = "/";
    pos = 1;
  }
  std::vector<std::string> parts;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    if (part.empty()) {
      if (last) break;  // a trailing slash
      continue;
    }
    std::string exact = prefix + part;
    if (part == "." || part == ".." || (last ? Exists(exact) : IsDirectory(exact))) {
      prefix = exact;
    } else if (auto m = MatchInDirectory(prefix, part, !last)) {
      prefix += *m;
    } else if (last && lastMayBeNew) {
      prefix = exact;
      if (lastWasNew) *lastWasNew = true;
    } else {
      return std::nullopt;
    }
    if (!last) prefix += '/';
  }
  return prefix;
}

std::optional<std::string> ResolveExisting(std::string_view name) {
  if (name.empty() || NamesADrive(name)) return std::nullopt;
  std::string path = ToHostSeparators(name);
  if (Exists(path)) return path;
  auto resolved = ResolveComponents(path, false, nullptr);
  if (!resolved || !Exists(*resolved)) return std::nullopt;
  return resolved;
}

std::string ResolveForCreate(std::string_view name) {
  if (name.empty() || NamesADrive(name)) throw RunError(err::kBadFileName, std::string(name));
  std::string path = ToHostSeparators(name);
  if (path.back() == '/') throw RunError(err::kBadFileName, path);
  if (Exists(path)) return path;
  auto resolved = ResolveComponents(path, true, nullptr);
  if (!resolved) throw RunError(err::kPathNotFound, path);
  return *resolved;
}

}  // namespace host
