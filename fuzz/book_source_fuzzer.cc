// libFuzzer harness for zdkobj: any bytes as book source, converted to
// object records; when that succeeds, dumped back to source and converted
// again.  The first byte picks the width (1 to 98) and whether lines are
// kept; the rest is the source.  A dump without warnings promises the same
// records again: a second conversion that fails or differs aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bookformat/object_record.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/dumper.h"
#include "tools/zdkobj/source_lines.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Encoded(const std::vector<bookformat::ObjectRecord>& records) {
  std::string s;
  for (const bookformat::ObjectRecord& r : records) s += bookformat::EncodeObjectRecord(r);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zdkobj::ConvertOptions options;
  options.width = 1 + data[0] % 98;
  options.keepLines = data[0] >= 196;
  const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

  const zdkobj::ConvertResult first = zdkobj::ConvertSource(zdkobj::SplitSourceLines(source), options);
  if (!first.diagnostics.empty()) return 0;
  const zdkobj::DumpResult dump = zdkobj::DumpObject(first.records, options.width);
  if (!dump.warnings.empty()) return 0;
  const zdkobj::ConvertResult second =
      zdkobj::ConvertSource(zdkobj::SplitSourceLines(dump.source), {options.width, false});
  Check(second.diagnostics.empty());
  Check(Encoded(first.records) == Encoded(second.records));
  return 0;
}
