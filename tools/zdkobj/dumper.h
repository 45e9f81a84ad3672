// Object records back to book source.
//
// Every target id gets a name made from its heading's text (or its #INCLUDE
// file), and links are written with those names, so that the source converts
// to the same records again.  A paragraph line that the reflow would not give
// back as it stands (a line pulled up into the one before it, double blanks,
// a line wider than the width) is written with a trailing "\", which keeps it.
//
// The records are read twice, once for the names and once for the text, and
// never held all at once: ObjectDumper takes them from a RecordSource.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bookformat/object_record.h"
#include "tools/zdkobj/cells.h"

namespace zdkobj {

struct DumpResult {
  std::string source;                 // UTF-8, lines ended by LF
  std::vector<std::string> warnings;  // what will not convert back the same
};

DumpResult DumpObject(const std::vector<bookformat::ObjectRecord>& records, int width = kDefaultWidth);

// Records by number from 0; each call may reuse the record it returned last.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual size_t Count() = 0;
  virtual const bookformat::ObjectRecord& Get(size_t r) = 0;
  // The target id alone, where the source can tell it without the rest.
  virtual int16_t TargetIdOf(size_t r) { return Get(r).targetId; }
};

// The dump in pieces: Write hands out the source a line at a time.
void DumpRecords(RecordSource& records, int width, const std::function<void(std::string_view utf8)>& out,
                 std::vector<std::string>& warnings);

// What decides whether a paragraph line comes back from the reflow as it
// stands, measured on the object text (no trailing blanks) as the converter
// would read it back.
struct TextMeasure {
  int shown = 0;  // columns without the keyword marks
  int bytes = 0;
  int links = 0;
  int words = 0;         // words as the reflow binds them
  int maxWordLinks = 0;  // most links in one of them
  int wordLinks = 0;     // in the last of them (while measuring)
  // The first word (with the words bound to it): what would be pulled up
  // into the line before.
  int firstShown = 0, firstBytes = 0, firstLinks = 0;
};
TextMeasure MeasureText(std::string_view text);
// The reflow gives the line back unchanged at this width.
bool ReflowKeeps(const TextMeasure& m, int width);
// The first word of next would join the line of this one.
bool FirstWordJoins(const TextMeasure& line, const TextMeasure& next, int width);

}  // namespace zdkobj
