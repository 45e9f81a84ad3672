// libFuzzer harness for zdk's command file: any bytes as the five lines
// (object file, destination, main output, break level, unique identifier),
// read and checked, and when they pass, a whole build of a small fixed book
// that has headings, links, keywords and an #INCLUDE file.  The first input
// byte chooses whether "/B=" follows on the command line (and its value).
//
// The harness works in a directory of its own, the current directory and
// TEMP of the runs.  The separators "/" and "\" are dropped from the input,
// so every name it gives stays inside that directory, which is emptied after
// each run.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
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
    std::string d = fuzz_support::MakeWorkDirectory("zdk-cmd-fuzz");
    setenv("TEMP", d.c_str(), 1);
    unsetenv("Temp");
    return d;
  }();
  return dir;
}

bookformat::ObjectRecord Rec(std::string text, int level = 0, int id = 0, int link = 0) {
  bookformat::ObjectRecord r;
  r.text = std::move(text);
  r.level = static_cast<int16_t>(level);
  r.targetId = static_cast<int16_t>(id);
  r.linkIds[0] = static_cast<int16_t>(link);
  return r;
}

// BOOK.OBJ, PIC.PCX and BOOK (a directory) in the work directory.
void WriteBook(const std::string& dir) {
  std::string object;
  for (const bookformat::ObjectRecord& r :
       {Rec("#TITLE Fuzz"), Rec("One", 1, 1), Rec("see \x11two\x10", 0, 0, 2), Rec("#KEYWORD k"),
        Rec("Two", 2, 2), Rec("\xF3word\xF2 here"), Rec("#INCLUDE PIC.PCX", 0, 3), Rec("Three", 1, 4)})
    object += bookformat::EncodeObjectRecord(r);
  WriteFile(dir + "BOOK.OBJ", object);
  WriteFile(dir + "PIC.PCX", "picture");
  std::error_code ec;
  std::filesystem::create_directory(dir + "BOOK", ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& dir = WorkDirectory();
  std::filesystem::current_path(dir);
  WriteBook(dir);
  std::string command;
  for (size_t i = 1; i < size; ++i)
    if (data[i] != '/' && data[i] != '\\') command += static_cast<char>(data[i]);
  WriteFile(dir + "FUZZ.CMD", command);

  std::vector<std::string> arguments{"FUZZ.CMD"};
  if (data[0] & 0x80) arguments.push_back("/B=" + std::to_string(data[0] & 0x0F));
  host::RecordingConsole console;
  (void)builder::RunBuilder(arguments, console);

  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  return 0;
}
