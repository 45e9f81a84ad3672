// libFuzzer harness for zdkobj: any bytes as book source.
//
// In the kit's format they are converted to object records; when that
// succeeds, dumped back to source and converted again.  The first byte picks
// the width (1 to 98) and whether lines are kept; the rest is the source.  A
// dump without warnings promises the same records again: a second
// conversion that fails or differs aborts (warnings, such as lines wider than
// the reader shows, change no record).
//
// The same bytes as a Markdown file, alone and after a kit source that links
// into it, must give records an object file can hold: no text over 98 bytes,
// no more than 8 links to a line, every link mark with its slot; and no line
// wider than the width (or the least room of 10), but for the blank that
// keeps a line from beginning with "#".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bookformat/markup.h"
#include "bookformat/object_record.h"
#include "fuzz/fuzz_support.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/dumper.h"
#include "tools/zdkobj/source_lines.h"

namespace {

using fuzz_support::Check;

std::string Encoded(const std::vector<bookformat::ObjectRecord>& records) {
  std::string s;
  for (const bookformat::ObjectRecord& r : records) s += bookformat::EncodeObjectRecord(r);
  return s;
}

std::vector<std::string> Lines(std::string_view source) {
  std::vector<std::string> lines;
  for (std::string_view l : zdkobj::SplitSourceLines(source)) lines.emplace_back(l);
  return lines;
}

void CheckRecords(const zdkobj::ConvertResult& r, int width = 0) {
  if (zdkobj::HasErrors(r.diagnostics)) return;
  for (const bookformat::ObjectRecord& rec : r.records) {
    Check(rec.text.size() <= bookformat::kObjectTextLength);
    if (width > 0 && (rec.text.empty() || rec.text[0] != '#')) {
      int shown = 0;
      for (char c : rec.text) shown += c != bookformat::kKeywordStart && c != bookformat::kKeywordEnd;
      Check(shown <= std::max(width, 10) + 1);
    }
    int links = 0;
    for (char c : rec.text) links += c == bookformat::kLinkStart;
    Check(links <= bookformat::kLinkSlots);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zdkobj::ConvertOptions options;
  options.width = 1 + data[0] % 98;
  options.keepLines = data[0] >= 196;
  const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<zdkobj::BookSource> markdown(1);
  markdown[0].name = "a.md";
  markdown[0].bytes = source;
  markdown[0].format = zdkobj::SourceFormat::kMarkdown;
  CheckRecords(zdkobj::ConvertBook(markdown, options), options.width);
  std::vector<zdkobj::BookSource> both(2);
  both[0].name = "guide.txt";
  both[0].bytes = "= Guide\nSee [[a.md]] and [[a.md#x]].\n";
  both[1] = markdown[0];
  CheckRecords(zdkobj::ConvertBook(both, options));

  const zdkobj::ConvertResult first = zdkobj::ConvertSource(Lines(source), options);
  if (zdkobj::HasErrors(first.diagnostics)) return 0;
  const zdkobj::DumpResult dump = zdkobj::DumpObject(first.records, options.width);
  if (!dump.warnings.empty()) return 0;
  const zdkobj::ConvertResult second = zdkobj::ConvertSource(Lines(dump.source), {options.width, false});
  Check(!zdkobj::HasErrors(second.diagnostics));
  Check(Encoded(first.records) == Encoded(second.records));
  return 0;
}
