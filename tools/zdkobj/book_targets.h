// The link targets of a whole book: every source keeps its own names (the
// kit's {#name}, a Markdown heading's anchor), the ids are counted across the
// book, and a link may name a target in another source by that source's path
// relative to its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/zdkobj/markup_parser.h"

namespace zdkobj {

class BookTargets {
 public:
  struct Target {
    int16_t id = 0;
    int line = 0;
    std::string text;  // what a link shows by default, code page 437
  };

  // paths: each source's path (used to find one source from another).
  explicit BookTargets(const std::vector<std::string>& paths);

  // A new id, or 0 once the object record's 16-bit field has none left
  // (kMaxTargetIds; ids above 32,767 are stored as their 16 bits, which is
  // all the builder matches).  Every request is counted, in 32 bits.
  int16_t NewId();
  long long Requested() const { return requested_; }
  // Defines name in the source; the earlier target when it is taken.
  const Target* Define(size_t source, const std::string& name, const Target& target);
  void SetText(size_t source, const std::string& name, const std::string& text);
  // The first heading of a source, which a link to the whole source reaches.
  void SetFirstHeading(size_t source, const Target& target);
  bool HasFirstHeading(size_t source) const { return files_[source].firstHeading.id != 0; }

  const Target* Find(size_t source, const std::string& name) const;
  // The source a path names, written in source from (relative to its
  // directory, or absolute).
  std::optional<size_t> FindSource(size_t from, std::string_view path) const;

  // A kit-format link name written in source from: "name" (a name of this
  // source, else a whole source), "file#name" or "file#" (another source).
  LinkResolution ResolveKitName(size_t from, const std::string& name) const;
  // A target in a known source by name ("" : the whole source); what is
  // "unknown" is described by what.
  LinkResolution ResolveIn(size_t source, const std::string& name, const std::string& what) const;

 private:
  // A source's names in the order defined, and an open-addressing table of
  // their indexes: a book has thousands of links, each looked up once, and
  // one small table of numbers stays in the cache where a node per name
  // would not.
  struct File {
    std::string path;  // normalised
    std::vector<std::string> order;
    std::vector<Target> targets;   // in the order of order
    struct Slot {
      uint32_t index = 0;  // + 1; 0 is empty
      uint32_t hash = 0;   // compared before the name
    };
    std::vector<Slot> slots;  // a power of 2 of them
    Target firstHeading;
  };
  static size_t Hash(std::string_view name);
  static long FindIndex(const File& f, std::string_view name);
  std::vector<File> files_;
  long long requested_ = 0;
  // Each normalised path's source (the first of the same path): a link
  // to another source is found without looking at every one.
  std::unordered_map<std::string, size_t> byPath_;
};

}  // namespace zdkobj
