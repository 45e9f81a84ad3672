// Object text on its way from the book source: every byte remembers the
// source line and column it came from, so that an error found after the
// markup was read or the paragraph reflowed can still name its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zdkobj {

constexpr int kDefaultWidth = 76;
// An object record holds 98 bytes of text; nothing longer can be written.
constexpr int kMaxLineBytes = 98;
constexpr int kMaxLinksPerLine = 8;
// The reader's text window shows 78 columns of a line; the rest is never seen.
constexpr int kShownColumns = 78;

// Plain data, so that long runs of cells are made without a constructor
// call for each: write Cell{...} with every field.
struct Cell {
  char byte;
  // Inside a link or an in-line keyword, marks included: a blank here is part
  // of the unit and never a place to break the line.
  bool inUnit;
  int16_t linkId;  // the target id, on a link start mark only
  int line;        // source line, from 1
  int column;      // source column (characters), from 1
};

// Cells made by growing a line are left for the caller to fill, not zeroed
// first: lines of cells are written a million times in a large book.
template <class T>
struct UnzeroedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnzeroedAllocator<U>;
  };
  UnzeroedAllocator() = default;
  template <class U>
  UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using CellLine = std::vector<Cell, UnzeroedAllocator<Cell>>;

// What a warning is about, for the summary of a run's warnings.
enum class WarningKind {
  kOther,
  kCharacter,   // no code page 437 form, or not UTF-8
  kBrokenLink,  // an anchor or a source that is not in the book
  kWideLine,    // wider than the reader's window
  kCut,         // text that had to be cut
  kLinkLimit,   // more than 8 links in a kept line
  kPicture,
  kCount
};
// "characters without a code page 437 form", ... for n of the kind.
std::string WarningKindText(WarningKind kind, long long n);

struct Diagnostic {
  Diagnostic() = default;
  Diagnostic(int atLine, int atColumn, std::string text, bool isWarning = false,
             WarningKind warningKind = WarningKind::kOther)
      : line(atLine), column(atColumn), message(std::move(text)), warning(isWarning), kind(warningKind) {}

  int line = 0;
  int column = 0;
  std::string message;  // UTF-8
  // A warning: the book is written, but it shows less or other than the
  // source says.  Anything else is an error and nothing is written.
  bool warning = false;
  WarningKind kind = WarningKind::kOther;
  std::string file;  // the source's name as given; set for every book source
};

// The bytes of a cell line.
std::string CellBytes(const CellLine& cells);
void AppendCellBytes(const Cell* cells, size_t count, std::string& out);
// Cells for object text read back from a record: the units are found from the
// marks, the places are those of the text (line given, column = position).
CellLine CellsFromObjectText(const std::string& text, int line);

// Whether any diagnostic is an error.
bool HasErrors(const std::vector<Diagnostic>& diagnostics);

}  // namespace zdkobj
