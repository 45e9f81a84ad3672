/*
 * Decides, by text and maps alone, what each included file is called in the book and where it is
 * to be put. Place turns the written name into a normal path beside its source and uses that as
 * the file's key, so different spellings of one path share an entry. One map leads from key to
 * entry, the other from book name to key, which is how clashes are noticed. SetTargetId works on
 * the key Place handled last, so it must follow that call before any other Place.
 */
#include "tools/zdkobj/includes.h"

#include "host/basic_text.h"

namespace zdkobj {

namespace {

// Cuts at a backslash too, since a written name may follow DOS habits; DirectoryOf knows only "/".
std::string StripDirectory(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

constexpr size_t kStemLength = 8;

}  // namespace

bool IsConvertedPicture(std::string_view name) {
  std::string n = host::LCase(name);
  return host::EndsWith(n, ".png") || host::EndsWith(n, ".jpg") || host::EndsWith(n, ".jpeg");
}

bool IsPictureName(std::string_view name) {
  return IsConvertedPicture(name) || host::EndsWith(host::LCase(name), ".pcx");
}

// The slash stays, so a file name can be joined on directly: "doc/a.md" gives "doc/" and "a.md"
// gives "".
std::string DirectoryOf(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// For example "doc/../../x//y" becomes "../x/y": the first ".." removes doc, the second has
// nothing to remove and stays. "/../a" becomes "/a", as nothing lies above the root. A final slash
// is dropped.
std::string NormalPath(std::string_view path) {
  const bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out;
}

// The key tells whether a name in use belongs to this very file. Names of unconverted files are
// not numbered, so Place has to check them for a clash.
std::string IncludeRegistry::BookNameFor(std::string_view key, std::string_view written, bool picture) {
  std::string base = StripDirectory(written);
  if (!picture) return host::UCase(base);
  // A converted picture gets a DOS name of its own: the stem in capitals,
  // letters and digits only, at most 8, numbered when two pictures meet.
  size_t dot = base.rfind('.');
  std::string stem;
  // The last dot ends the stem, and dots within it are dropped: "my.shot.png" gives MYSHOT.
  for (char c : base.substr(0, dot))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
      stem += c;
  stem = host::UCase(stem);
  if (stem.empty()) stem = "PICTURE";
  if (stem.size() > kStemLength) stem.resize(kStemLength);
  std::string name = stem + ".PCX";
  // The number takes the place of the last characters when the stem is full: after HOLIDAYS.PCX
  // come HOLIDAY2.PCX and, at ten, HOLIDA10.PCX. A short stem just grows, PIC to PIC2.
  for (int n = 2; keyOfName_.count(name) && keyOfName_[name] != key; ++n) {
    std::string number = std::to_string(n);
    name = stem.substr(0, kStemLength - number.size()) + number + ".PCX";
  }
  return name;
}

IncludeRegistry::Placed IncludeRegistry::Place(size_t source, std::string_view sourcePath,
                                               std::string_view sourceName, std::string_view written,
                                               bool markdown, int line, int column) {
  Placed placed;
  const bool picture = IsConvertedPicture(written);
  const bool absolute = !written.empty() && written[0] == '/';
  // From doc/a.md, "../pics/x.png" gives pics/x.png, the key another source's path to that file
  // gives too.
  const std::string beside = NormalPath(absolute ? std::string(written) : DirectoryOf(sourcePath) + std::string(written));
  IncludeUse use;
  use.source = source;
  use.line = line;
  use.column = column;
  use.written = written;
  use.picture = picture;
  use.candidates.push_back(beside);
  // The kit's own #INCLUDE lines were always found from the working
  // directory too, where the builder looks.
  if (!markdown && !absolute && NormalPath(written) != beside) use.candidates.push_back(NormalPath(written));

  auto known = byKey_.find(beside);
  const bool gathered = placement_.mode == IncludePlacement::Mode::kGathered;
  // A known file keeps its first name and id, and no second IncludeUse is made, so it is converted
  // or copied once.
  if (known != byKey_.end()) {
    placed.includeName = known->second.includeName;
    placed.targetId = known->second.targetId;
    placed.first = false;
  } else if (picture || gathered) {
    std::string name = BookNameFor(beside, written, picture);
    auto owner = keyOfName_.find(name);
    // Only unconverted files get here, such as a/notes.txt and b/notes.txt, both NOTES.TXT. The
    // return leaves the maps and lastKey_ as they were, so SetTargetId must not be called after a
    // problem.
    if (owner != keyOfName_.end() && owner->second != beside) {
      placed.problem = "the book already holds a file " + name + " (from " + owner->second +
                       "); a book is one directory, so two files cannot share a name";
      return placed;
    }
    keyOfName_[name] = beside;
    // A gathered file is named bare because the builder runs in that directory; otherwise the name
    // carries the directory. The target carries it in both modes.
    placed.includeName = gathered ? name : placement_.directory + name;
    use.target = placement_.directory + name;
  } else {
    // Left where it is, named the way the builder will find it.
    placed.includeName = markdown && !absolute ? DirectoryOf(sourceName) + std::string(written) : std::string(written);
  }
  lastKey_ = beside;
  if (placed.first) {
    // The id stays 0 until SetTargetId supplies it.
    byKey_[beside] = {placed.includeName, 0};
    uses_.push_back(std::move(use));
  }
  return placed;
}

void IncludeRegistry::SetTargetId(int16_t id) {
  auto found = byKey_.find(lastKey_);
  if (found != byKey_.end()) found->second.targetId = id;
}

}  // namespace zdkobj
