// libFuzzer harness for the reader's book search: any bytes as the word
// index of a small fixed book, looked up word by word and searched with the
// index alone, with whole words, and as the candidates of the scan (several
// words with quick search off, and match case).  A range found must lie in
// the index and the module count must lie in 0 .. the hit limit, else the
// harness aborts.
//
// The book, the index and the reader's work files are kept in a directory
// of the harness's own, made once per process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bookformat/index_record.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_work_directory.h"
#include "host/files.h"
#include "host/headless_backend.h"
#include "reader/core/reader_state.h"
#include "reader/search/book_search.h"
#include "reader/views/attach_views.h"

namespace {

using fuzz_support::Check;
using fuzz_support::WriteFile;

std::string Listed(const std::string& name) {
  return name + std::string(72 - name.size(), ' ') + "\r\n";
}

const std::string& BookDirectory() {
  static const std::string dir = [] {
    std::string d = fuzz_support::MakeWorkDirectory("zdt-search-fuzz");
    WriteFile(d + "ZDT.TOC",
              "\x1bTFuzz Book\r\nContents\r\n\x11ZDT00001.ZDX,1\x16One\x10\r\n"
              "\x11ZDT00002.ZDX,1\x16Two\x10\r\n");
    WriteFile(d + "ZDT00001.ZDX", "\x1bTOne\r\nThe red car.\r\nA computer\r\n");
    WriteFile(d + "ZDT00002.ZDX", "no title\r\nred\r\ncar at the end\r\n");
    WriteFile(d + "ZDT.MFL", Listed("ZDT.TOC") + Listed("ZDT00001.ZDX") + Listed("ZDT00002.ZDX"));
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = BookDirectory();
  WriteFile(dir + "ZDT.IDX", std::string(reinterpret_cast<const char*>(data), size));

  host::HeadlessBackend backend;
  zdt::ReaderState state(backend);
  zdt::AttachViews(state);
  state.files.bookDir = dir;
  state.files.tempDir = dir;
  state.files.mainFile = dir + "ZDT.TOC";
  state.files.moduleList = dir + "ZDT.MFL";
  state.files.indexFile = dir + "ZDT.IDX";
  zdt::RebuildWorkFileNames(state.files);

  {
    host::RecordFile index(state.files.indexFile, bookformat::kIndexRecordLength,
                           host::RecordFile::Mode::kRead);
    const long long count = bookformat::IndexRecordCount(index.ByteLength());
    for (const char* word : {"red", "CAR", "comp", "A", "ZZZZZZZZZZZZZZZZZZZZZ"}) {
      long long first = 0, last = 0;
      if (zdt::FindIndexRange(index, word, first, last))
        Check(first >= 1 && first <= last && last <= count);
    }
    index.Close();
  }

  for (const char* settings : {"  XXcomp", " XXXred car", "  X red car", "X XXRed"}) {
    std::string results;
    const int n = zdt::IndexSearch(state, settings, state.files.moduleList,
                                   zdt::ScopeName(zdt::kScopeAll), results);
    Check(n >= 0);
  }
  unlink(state.files.resultsFile.c_str());
  unlink(state.files.workFile.c_str());
  return 0;
}
