// libFuzzer harness for the builder: any bytes as an object file, built into
// a book by the whole run of the builder, on a recording console that answers
// no prompt.  The break level of the command file is the input size mod 9,
// so that level 0 (the builder's own choice) is reached too.
//
// The harness works in a directory of its own: the object file, the command
// file, the work lists (TEMP points there) and the book all stay in it, and
// the book is removed after each run.  An #INCLUDE line would copy any file
// the input names (a device would never end), so such records are turned
// into an unknown directive, which the builder passes over; the unit tests
// cover #INCLUDE.
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bookformat/object_record.h"
#include "builder/builder.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_work_directory.h"
#include "host/recording_console.h"

namespace {

using fuzz_support::WriteFile;

const std::string& WorkDirectory() {
  static const std::string dir = [] {
    std::string d = fuzz_support::MakeWorkDirectory("zdk-fuzz");
    setenv("TEMP", d.c_str(), 1);
    unsetenv("Temp");
    return d;
  }();
  return dir;
}

std::string WithoutIncludeRecords(std::string bytes) {
  static const std::string kInclude = "INCLUDE";
  for (size_t r = 0; r < bytes.size(); r += bookformat::kObjectRecordLength) {
    if (bytes[r] != '#' || bytes.size() - r < 1 + kInclude.size()) continue;
    bool include = true;
    for (size_t i = 0; i < kInclude.size() && include; ++i)
      include = std::toupper(static_cast<unsigned char>(bytes[r + 1 + i])) == kInclude[i];
    if (include) bytes[r + 1] = 'X';
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = WorkDirectory();
  const std::string book = dir + "book/";
  std::error_code ec;
  std::filesystem::create_directory(book, ec);
  WriteFile(dir + "FUZZ.OBJ",
            WithoutIncludeRecords(std::string(reinterpret_cast<const char*>(data), size)));
  WriteFile(dir + "FUZZ.CMD", dir + "FUZZ.OBJ\r\n" + book + "\r\n\r\n" +
                                  std::to_string(size % 9) + "\r\n\r\n");

  host::RecordingConsole console;
  (void)builder::RunBuilder({dir + "FUZZ.CMD"}, console);

  std::filesystem::remove_all(book, ec);
  // The builder removes its work lists itself.
  for (const char* name : {"FUZZ.OBJ", "FUZZ.CMD"}) std::filesystem::remove(dir + name, ec);
  return 0;
}
