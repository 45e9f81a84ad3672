// Book sources to object records.
//
// A book is made of one or more sources, in order, each in the kit's own
// format or in Markdown (by its name, see SourceFormatOf).  Links reach
// across them: [[file.txt#name]] in the kit's format, [text](file.md#anchor)
// in Markdown, and a link to a file without a name leads to its first
// heading.
//
// The kit's own format: one source line is one object record, except that
// paragraphs are reflowed:
//   "= text", "== text" ... "========= text"   a heading of level 1 to 9
//                                              (9: hidden heading)
//   "#..."                                     a directive, passed through
//   empty line                                 an empty record
//   a line that begins with a blank or ESC,    kept as written
//   or that ends in a lone "\" (dropped)
//   any other line                             paragraph text, reflowed
// "{#name}" at the end of a heading or an #INCLUDE line makes it a link
// target; targets are numbered 1, 2, ... in the order they are defined, and
// the ids go into the target id and link id fields.  Markdown is described in
// markdown_source.h.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bookformat/object_record.h"
#include "tools/zdkobj/cells.h"
#include "tools/zdkobj/includes.h"

namespace zdkobj {

enum class SourceFormat { kKit, kMarkdown };

// Markdown for names ending in .md or .markdown (any letter case), else the
// kit's own format.
SourceFormat SourceFormatOf(std::string_view name);

// Thrown by a source's read when the file cannot be read again.
struct SourceReadError {
  std::string message;  // "cannot read NAME: why"
};

struct BookSource {
  std::string name;        // as given: what messages show
  std::string path;        // for finding the other sources and pictures; empty: name
  std::string_view bytes;  // the whole file, UTF-8; must outlive the conversion
  // Where set, the bytes are not held: the conversion reads the file for
  // each pass through it and lets it go after, so that a book holds one
  // source at a time.  Throws SourceReadError.
  std::function<std::string()> read;
  SourceFormat format = SourceFormat::kKit;
};

constexpr size_t kMaxKeptWarnings = 500;

enum class HeadingKeywords { kNone, kLevels1And2 };

struct ConvertOptions {
  ConvertOptions() = default;
  ConvertOptions(int lineWidth, bool keepAllLines) : width(lineWidth), keepLines(keepAllLines) {}

  int width = kDefaultWidth;  // 1 to 98
  bool keepLines = false;     // kit format: no reflowing
  // Markdown: a character without a code page 437 form is an error rather
  // than a "?" with a warning.
  bool strict = false;
  HeadingKeywords headingKeywords = HeadingKeywords::kNone;
  // Every warning kept (--warnings FILE, -v), not only the first
  // kMaxKeptWarnings of each source.
  bool keepAllWarnings = false;
  // Markdown: the heading level at which the book's modules break, where
  // each section's list of addresses and notes ends (0: not known; then a
  // list ends before every heading and the numbers run through the source).
  int moduleLevel = 0;
  // Where the #INCLUDE lines send the builder, see includes.h.
  IncludePlacement placement;
};

// Receives the records in book order as they are made.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void Put(const bookformat::ObjectRecord& record) = 0;
};

struct ConvertResult {
  // The records when no sink was given; cleared when there is an error.
  std::vector<bookformat::ObjectRecord> records;
  long long recordCount = 0;
  // Errors and warnings of every source in source order, each in line order.
  // Of a source's warnings only the first kMaxKeptWarnings are kept, the
  // rest counted in moreWarnings.
  std::vector<Diagnostic> diagnostics;
  long long moreWarnings = 0;
  // Every warning, kept or not, counted by its kind.
  std::array<long long, static_cast<size_t>(WarningKind::kCount)> warningKinds{};
  // Every file the #INCLUDE lines name, for IncludeFiles to find and copy.
  std::vector<IncludeUse> includes;
};

ConvertResult ConvertBook(const std::vector<BookSource>& sources, const ConvertOptions& options,
                          RecordSink* sink = nullptr);

// One source in the kit's format, given as its lines; the diagnostics carry
// no file name.
ConvertResult ConvertSource(const std::vector<std::string>& utf8Lines, const ConvertOptions& options);

}  // namespace zdkobj
