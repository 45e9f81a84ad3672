/*
 * Counts a book's contents by reading its files afresh. CountBook makes three passes, each with
 * its own try block, so a file that cannot be read leaves that count where it stood and the others
 * still run. This lets it be called on a book that has no word index yet.
 */
#include "tools/zdkbook/book_summary.h"

#include "bookformat/book_names.h"
#include "bookformat/index_record.h"
#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"

namespace zdkbook {

namespace {

// Only a link mark at the very start of a line counts. A RunError passes through to CountBook.
long CountLinks(const std::string& file) {
  long n = 0;
  host::TextInput in(file);
  std::string line;
  while (in.ReadLine(line))
    if (!line.empty() && line[0] == bookformat::kLinkStart) ++n;
  return n;
}

}  // namespace

BookCounts CountBook(const std::string& dir, const std::string& id) {
  BookCounts c;
  const std::string uniqueId = id.empty() ? bookformat::kDefaultUniqueId : host::UCase(id);
  try {
    host::TextInput list(dir + "ZDT.MFL");
    std::string line;
    bool anyModule = false;
    while (list.ReadLine(line)) {
      std::string name = bookformat::ModuleListFileName(line);
      if (host::UCase(host::Right(name, 4)) == ".ZDX") ++c.modules;
      anyModule |= !name.empty();
    }
    // A book without headings is one module, written as its contents file.
    if (c.modules == 0 && anyModule) c.modules = 1;
  } catch (const host::RunError&) {
  }
  try {
    if (host::CanOpenForReading(dir + "ZDT.KYW")) c.keywords += CountLinks(dir + "ZDT.KYW");
    // Continuations are numbered from 1 and the first gap ends the search: with 1, 2 and 4
    // present, 4 is not counted.
    for (long n = 1; host::CanOpenForReading(dir + bookformat::KeywordContinuationName(uniqueId, n)); ++n)
      c.keywords += CountLinks(dir + bookformat::KeywordContinuationName(uniqueId, n));
  } catch (const host::RunError&) {
  }
  try {
    // The records ascend by word, so each new word begins a run.
    const std::string index = host::ReadFileBytes(dir + "ZDT.IDX");
    std::string_view last;
    // An incomplete record at the end is ignored. Records for ANT, ANT and BEE count as 2 words;
    // the first always counts, as last starts out empty.
    for (size_t at = 0; at + bookformat::kIndexRecordLength <= index.size(); at += bookformat::kIndexRecordLength) {
      std::string_view word = std::string_view(index).substr(at, bookformat::kIndexWordLength);
      if (word != last) ++c.words;
      last = word;
    }
  } catch (const host::RunError&) {
  }
  return c;
}

}  // namespace zdkbook
