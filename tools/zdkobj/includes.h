// Files that #INCLUDE lines and Markdown pictures bring into the book.
//
// The builder copies each #INCLUDE file into the book from its own working
// directory, so the object file must name every such file the way the builder
// will find it.  The converter decides those names (IncludeRegistry, no file
// is touched); IncludeFiles then finds each file beside the source that names
// it, converts a PNG or JPEG picture into a PCX file the picture viewer shows,
// and, when the files are gathered, copies the others.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkobj {

struct IncludePlacement {
  enum class Mode {
    // The builder runs where zdkobj ran: an #INCLUDE line of the kit's format
    // stays as written; a Markdown picture or file is named by its path from
    // here; converted pictures are written into `directory`.
    kAsWritten,
    // The builder runs in `directory`: every included file is copied (a
    // picture converted) into it and named there without a directory.
    kGathered,
  };
  Mode mode = Mode::kAsWritten;
  std::string directory;    // "" or ending in "/"
  int pictureColours = 0;   // 16 or 256; 0: chosen by the picture
  // Directories the user allows files from, besides the sources' own.
  std::vector<std::string> allowed;
};

// Whether the name ends in .png, .jpg or .jpeg (any letter case).
bool IsConvertedPicture(std::string_view name);
// Whether the name ends in an extension Markdown pictures may have: the
// converted ones and .pcx, which is taken as it is.
bool IsPictureName(std::string_view name);

struct IncludeUse {
  size_t source = 0;  // index of the naming source
  int line = 0, column = 0;
  std::string written;                  // as the source names it
  std::vector<std::string> candidates;  // where to look, in order
  std::string target;  // where the file goes (converted or copied); "" : nowhere
  bool picture = false;  // converted from PNG or JPEG
};

class IncludeRegistry {
 public:
  explicit IncludeRegistry(const IncludePlacement& placement) : placement_(placement) {}

  struct Placed {
    std::string includeName;  // what the #INCLUDE line names
    bool first = true;        // the first use of this file in the book
    int16_t targetId = 0;     // as given to SetTargetId for the file
    std::string problem;      // set when the file cannot be placed
  };
  // sourcePath and sourceName are the naming source's path and name as
  // given; written is the file as that source names it.
  Placed Place(size_t source, std::string_view sourcePath, std::string_view sourceName,
               std::string_view written, bool markdown, int line, int column);
  // The target id of the #INCLUDE record made for the file Place last
  // placed, so that later links to it reuse the record.
  void SetTargetId(int16_t id);

  const std::vector<IncludeUse>& Uses() const { return uses_; }
  std::vector<IncludeUse> TakeUses() { return std::move(uses_); }

 private:
  struct Entry {
    std::string includeName;
    int16_t targetId = 0;
  };
  std::string BookNameFor(std::string_view key, std::string_view written, bool picture);

  IncludePlacement placement_;
  std::map<std::string, Entry> byKey_;            // lookup path -> entry
  std::map<std::string, std::string> keyOfName_;  // book file name (capitals) -> lookup path
  std::string lastKey_;
  std::vector<IncludeUse> uses_;
};

// The directory part of a path ("" or ending in "/"), and a path with "."
// and "dir/.." steps removed (lexically, no file is touched).
std::string DirectoryOf(std::string_view path);
std::string NormalPath(std::string_view path);

}  // namespace zdkobj
