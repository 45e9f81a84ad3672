// libFuzzer harness for zdkindex's module file list: any bytes as the list,
// whose lines name modules (before a "|"), indexed by the whole run of the
// index builder.  The first input byte sets the buffer size (1 to 64
// entries), so that merges happen in every part of the run.  The index
// written must be whole 30-byte records in strictly ascending order, else
// the harness aborts.
//
// The harness works in a directory of its own, the current directory and
// TEMP of the runs, which holds a few modules.  The separators "/" and "\"
// are dropped from the input, so every name stays inside that directory.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_work_directory.h"
#include "host/recording_console.h"
#include "indexer/indexer.h"

namespace {

using fuzz_support::Check;
using fuzz_support::WriteFile;

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& WorkDirectory() {
  static const std::string dir = [] {
    std::string d = fuzz_support::MakeWorkDirectory("zdkindex-fuzz");
    WriteFile(d + "M1.ZDX", "\x1bTOne\r\nThe first module, with words\r\nand more words.\r\n");
    WriteFile(d + "M2.ZDX", "\x11M1.ZDX,1\x16linked\x10 text; words-\r\nbroken 1995 words\r\n");
    WriteFile(d + "M3.ZDX", "\xE9t\xE9 na\xEFve \x1A after the end\r\n");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& dir = WorkDirectory();
  std::filesystem::current_path(dir);
  std::string list;
  for (size_t i = 1; i < size; ++i)
    if (data[i] != '/' && data[i] != '\\') list += static_cast<char>(data[i]);
  WriteFile(dir + "FUZZ.MFL", list);

  indexer::IndexerSettings settings;
  settings.commandTail = "FUZZ";
  settings.temp = dir;
  settings.availableMemory = 1 << 24;
  settings.forcedBufferSize = 1 + data[0] % 64;
  host::RecordingConsole console;
  const int status = indexer::RunIndexer(settings, console);

  std::error_code ec;
  if (status == 0) {
    const std::string index = ReadFile(dir + "FUZZ.IDX");
    Check(index.size() % 30 == 0);
    for (size_t at = 30; at < index.size(); at += 30) {
      // Ascending by word, then group (little-endian): the record's key.
      const int words = std::memcmp(index.data() + at - 30, index.data() + at, 20);
      const int previous = static_cast<uint8_t>(index[at - 10]) | static_cast<uint8_t>(index[at - 9]) << 8;
      const int group = static_cast<uint8_t>(index[at + 20]) | static_cast<uint8_t>(index[at + 21]) << 8;
      Check(words < 0 || (words == 0 && previous < group));
    }
  }
  std::filesystem::remove(dir + "FUZZ.IDX", ec);
  std::filesystem::remove(dir + "FUZZ.MFL", ec);
  return 0;
}
