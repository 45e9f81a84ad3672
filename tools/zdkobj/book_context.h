// What the conversion of a book shares between its sources: the options,
// the targets, the included files, the record sink and each source's
// diagnostics.  Inside the converter only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bookformat/object_record.h"
#include "tools/zdkobj/book_targets.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/includes.h"

namespace zdkobj {

class MarkdownDocument;

struct SourceWork {
  const BookSource* source = nullptr;
  // The source's bytes while a pass reads them (held: read for the pass),
  // and its lines.
  std::string_view bytes;
  std::string held;
  std::vector<std::string_view> lines;
  // What the first read of a source that is read for each pass found: a
  // file that changed between the passes is refused.
  bool readOnce = false;
  size_t length = 0;
  size_t hash = 0;
  std::vector<Diagnostic> diagnostics;
  size_t keptWarnings = 0;
  long long moreWarnings = 0;
  // Every warning counted by its kind, kept or not.
  std::array<long long, static_cast<size_t>(WarningKind::kCount)> warningKinds{};
  // Kit format: the target id of each line that defines a target, in line
  // order, as numbered when the targets were collected.
  std::vector<std::pair<int, int16_t>> targetLines;
  std::shared_ptr<MarkdownDocument> markdown;
};

class BookContext {
 public:
  BookContext(const std::vector<BookSource>& sources, const ConvertOptions& options, RecordSink& sink);

  const ConvertOptions& options;
  BookTargets targets;
  IncludeRegistry includes;
  std::vector<SourceWork> work;

  // A new target id for a target defined at line and column of the source,
  // or 0 past the last id: then the ceiling is reported, once, as the cause.
  // A target without an id is defined all the same, so that the links to it
  // give no errors of their own.
  int16_t NewTargetId(size_t source, int line, int column);

  void Put(const bookformat::ObjectRecord& record);
  long long RecordCount() const { return records_; }

  void Error(size_t source, int line, int column, std::string message);
  void Warn(size_t source, int line, int column, std::string message, WarningKind kind = WarningKind::kOther);
  // False once the source's warnings are no longer kept, only counted: then
  // a warning is counted here and its message need not be made.
  bool RoomForWarning(size_t source, WarningKind kind = WarningKind::kOther);

  // A text or heading record from cells: the link ids taken from the link
  // marks, the limits of an object line checked (keptWhy says why the line
  // could not be reflowed when it is too long), and a line wider than the
  // reader's window warned about.
  void MakeRecord(size_t source, const Cell* cells, size_t count, int level, int16_t targetId,
                  const char* keptWhy, bookformat::ObjectRecord& r);
  // The same, put at once (one record's storage serves them all).
  void PutText(size_t source, const Cell* cells, size_t count, int level, int16_t targetId, const char* keptWhy);
  // Before an #KEYWORD line: a keyword before the book's first heading
  // points at the empty first module.
  void NoteKeyword(size_t source, int line, int column);
  // A heading of level 1 to 8 was written.
  void NoteHeading() { headingSeen_ = true; }

 private:
  RecordSink& sink_;
  long long records_ = 0;
  bookformat::ObjectRecord record_;
  bool headingSeen_ = false;
  bool targetCeilingReported_ = false;
};

// A source line that looks like a heading of the kit's format but lacks the
// blank after its "=" signs.
bool LooksLikeHeading(std::string_view bytes);

}  // namespace zdkobj
