#include "reader/core/book_files.h"

#include "common/file_utils.h"
#include "common/kit_layout.h"
#include "host/basic_text.h"
#include "host/environment.h"
#include "host/files.h"
#include "host/path_text.h"
#include "host/run_error.h"
#include "reader/core/work_files.h"

namespace zdt {

using host::Trim;

namespace {

// The first line of the configuration file; "" when it cannot be read.
std::string ReadConfiguredBook(const std::string& programDir) {
  std::string config;
  const std::string candidates[] = {
      common::CurrentDirectory() + "ZDT.CFG",
      programDir + "ZDT.CFG",
      common::FindFileDirectory("ZDT.CFG") + "ZDT.CFG",
  };
  for (const std::string& c : candidates) {
    if (common::FileReadable(c)) {
      config = c;
      break;
    }
  }
  if (config.empty()) return "";
  try {
    host::TextInput in(config);
    std::string line;
    if (!in.ReadLine(line)) return "";
    return Trim(line);
  } catch (const host::RunError&) {
    return "";
  }
}

}  // namespace

std::string DropExtension(const std::string& bookName) {
  size_t lastSeparator = bookName.find_last_of("/\\");
  size_t start = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  size_t dot = bookName.find('.', start);
  return dot == std::string::npos ? bookName : bookName.substr(0, dot);
}

bool FindBookFiles(ReaderState& state, const std::string& commandTail,
                   const std::string& programDirectory) {
  // The platform names the program's own directory; ZDT and then ZDK stand
  // in when it cannot.
  std::string programDir = Trim(programDirectory);
  if (programDir.empty()) programDir = Trim(host::GetEnvironment("ZDT"));
  if (programDir.empty()) programDir = Trim(host::GetEnvironment("ZDK"));
  state.programDir = WithTrailingSeparator(programDir);

  std::string bookName = Trim(commandTail);
  if (bookName.empty()) bookName = ReadConfiguredBook(state.programDir);
  if (bookName.empty()) bookName = "ZDT";
  bookName = DropExtension(bookName);
  const std::string stem = common::StripPath(bookName);

  state.bookDir = common::FindFileDirectory(bookName + ".TOC");
  // A book named from the working directory (book/ZDT.TOC) is found under a
  // relative directory; the links the reader records (bookmarks, history,
  // results) must lead there from any directory and any other book that
  // shares the work directory, so the book's directory is made complete.
  if (!state.bookDir.empty() && !host::IsPathSeparator(state.bookDir[0]))
    state.bookDir = common::CurrentDirectory() + state.bookDir;

  state.moduleList = state.bookDir + stem + ".MFL";
  state.keywordFile = state.bookDir + stem + ".KYW";
  state.mainFile = state.bookDir + stem + ".TOC";
  state.indexFile = state.bookDir + stem + ".IDX";

  // Beside the program, else in an installed kit's data folder; then the
  // current directory and the search path.
  const std::string helpDir = common::KitFileDirectory(state.programDir, "ZDT.HLP");
  const std::string popupDir = common::KitFileDirectory(state.programDir, "ZDTPOP.HLP");
  state.helpBook = common::FindFileDirectory(helpDir + "ZDT.HLP") + "ZDT.HLP";
  state.popupHelpFile = common::FindFileDirectory(popupDir + "ZDTPOP.HLP") + "ZDTPOP.HLP";

  // A book that cannot be opened leaves nothing behind: the work
  // directories are made only for one that can.
  if (!common::FileReadable(state.mainFile)) return false;
  OpenWorkDirectories(state);
  return true;
}

}  // namespace zdt
