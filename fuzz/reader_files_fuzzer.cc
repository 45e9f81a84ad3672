// libFuzzer harness for the book files and lists the reader reads besides
// its modules.  The first input byte chooses the file (its value mod 6), the
// rest is the file's content:
//   0  ZDT.TOC, loaded at start-up; then its links hopped through and F6 and
//      F5 along the book's module list
//   1  ZDT.KYW, shown as the keyword index
//   2  the bookmark file, shown (the link scan) and left, which writes it
//      back (SaveWithLinks)
//   3  the history file, shown and left, which appends to it
//   4  ZDT.CFG, whose first line names the book to open
//   5  ZDTPOP.HLP, every topic the reader asks for read from it, and one
//      topic shown
// Every message box on the way is answered with Enter, the pop-up window
// with Esc.
//
// The harness works in a directory of its own, which is also TEMP.  Control
// lines that move the work files (U) or name a module list (L) or help book
// (?) are turned into an unknown letter, and ZDT.CFG loses its separators,
// so nothing outside the directory is read or written; no link is followed.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_work_directory.h"
#include "host/headless_backend.h"
#include "reader/app/main_loop.h"
#include "reader/app/startup.h"
#include "reader/core/document_cursor.h"
#include "reader/core/reader_state.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/command_codes.h"
#include "reader/toolkit/popup_help.h"
#include "reader/views/text_viewer.h"

namespace {

using fuzz_support::WriteFile;

const std::string& WorkDirectory() {
  static const std::string dir = [] {
    std::string d = fuzz_support::MakeWorkDirectory("zdt-files-fuzz");
    setenv("TEMP", d.c_str(), 1);
    unsetenv("ZDT");
    unsetenv("ZDK");
    return d;
  }();
  return dir;
}

std::string WithoutPathLines(std::string bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const bool lineStart = i == 0 || bytes[i - 1] == '\n' || bytes[i - 1] == '\r';
    const char letter = bytes[i + 1];
    if (lineStart && bytes[i] == '\x1b' && (letter == 'U' || letter == 'L' || letter == '?')) bytes[i + 1] = 'x';
  }
  return bytes;
}

std::string WithoutSeparators(const std::string& bytes) {
  std::string out;
  for (char c : bytes)
    if (c != '/' && c != '\\') out += c;
  return out;
}

const std::string kContents = "\x1bTBook\r\n\x11M1.ZDX,1\x16 One\x10\r\n\x11M2.ZDX,2\x16 Two\x10\r\n";

void WriteBook(const std::string& dir) {
  WriteFile(dir + "ZDT.TOC", kContents);
  WriteFile(dir + "M1.ZDX", "\x1bTOne\r\nfirst \x11M2.ZDX,1\x16two\x10\r\n");
  WriteFile(dir + "M2.ZDX", "\x1bTTwo\r\nsecond\r\nline\r\n");
  std::string list;
  for (const char* name : {"ZDT.TOC", "M1.ZDX", "M2.ZDX", "ZDT.KYW"})
    list += std::string(name) + std::string(72 - std::string(name).size(), ' ') + "\r\n";
  WriteFile(dir + "ZDT.MFL", list);
  WriteFile(dir + "ZDT.KYW", "\x1bTKeyword Index\r\n\x11M1.ZDX,1\x16word\x10\r\n");
}

void Dispatch(zdt::ReaderState& state, int code) { zdt::DispatchCommand(state, code); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& dir = WorkDirectory();
  std::filesystem::current_path(dir);
  const int which = data[0] % 6;
  const std::string content = WithoutPathLines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  WriteBook(dir);

  host::HeadlessBackend backend;
  for (int i = 0; i < 16; ++i) backend.Code(zdt::key::kEnter);
  zdt::ReaderState state(backend);
  switch (which) {
    case 0:
      WriteFile(dir + "ZDT.TOC", content);
      if (zdt::StartReader(state, dir + "ZDT.TOC", dir)) {
        for (int k = 0; k <= state.document.LinkCount(); ++k)
          zdt::HopToNextLink(state.document, state.view, WindowOf(state));
        Dispatch(state, zdt::key::kF6);
        Dispatch(state, zdt::key::kF5);
      }
      break;
    case 1:
      WriteFile(dir + "ZDT.KYW", content);
      if (zdt::StartReader(state, dir + "ZDT.TOC", dir)) Dispatch(state, zdt::code::kViewKeywords);
      break;
    case 2:
    case 3:
      if (zdt::StartReader(state, dir + "ZDT.TOC", dir)) {
        WriteFile(which == 2 ? state.files.bookmarkFile : state.files.historyFile, content);
        Dispatch(state, which == 2 ? zdt::code::kViewBookmarks : zdt::code::kViewHistory);
        Dispatch(state, zdt::key::kEsc);
        Dispatch(state, zdt::key::kF6);
      }
      break;
    case 4:
      WriteFile(dir + "ZDT.CFG", WithoutSeparators(content));
      (void)zdt::StartReader(state, "", dir);
      break;
    case 5: {
      WriteFile(dir + "ZDTPOP.HLP", content);
      for (int topic : {1, 2, 3, 9, 10, 14, 105, 202, 203, 511})
        (void)zdt::ReadPopupTopic(dir + "ZDTPOP.HLP", topic);
      state.ui.popupHelpFile = dir + "ZDTPOP.HLP";
      backend.Code(zdt::key::kEsc);
      zdt::ShowPopupHelp(state.ui, static_cast<int>(size % 16));
      break;
    }
  }
  zdt::DeleteWorkFiles(state.files);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  return 0;
}
