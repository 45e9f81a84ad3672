#include "reader/core/book_files.h"

#include "common/file_utils.h"
#include "common/kit_layout.h"
#include "host/basic_text.h"
#include "host/environment.h"
#include "host/file_tree.h"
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

std::vector<std::string> BookTreesOf(const BookFiles& files) {
  if (files.bookTrees.empty()) return {host::RealDirectory(files.bookDir)};
  return files.bookTrees;
}

bool InBookTrees(const BookFiles& files, const std::string& name) {
  return host::ResolvesInside(name, BookTreesOf(files));
}

std::string DropExtension(const std::string& bookName) {
  size_t lastSeparator = bookName.find_last_of("/\\");
  size_t start = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  size_t dot = bookName.find('.', start);
  return dot == std::string::npos ? bookName : bookName.substr(0, dot);
}

std::string WithTrailingSeparator(const std::string& directory) {
  if (directory.empty() || directory.back() == '/' || directory.back() == '\\') return directory;
  return directory + "/";
}

void RebuildWorkFileNames(BookFiles& files) {
  const std::string& run =
      files.runDirectory.Path().empty() ? files.tempDir : files.runDirectory.Path();
  files.workFile = run + "{ZDT}WRK.TMP";
  files.resultsFile = run + "{ZDT}SRC.TMP";
  files.notepadFile = run + "{ZDT}NOT.TMP";
  files.historyFile = run + "{ZDT}HST.TMP";
  files.clipboardFile = run + "{ZDT}EDT.TMP";
  files.bookmarkFile = files.tempDir + "{ZDT}BKM.TMP";
}

namespace {

// The book's directory and the names of its files, from the book name.
void NameBookFiles(BookFiles& files, std::string bookName) {
  bookName = DropExtension(bookName);
  const std::string stem = common::StripPath(bookName);
  files.bookDir = common::FindFileDirectory(bookName + ".TOC");
  // A book named from the working directory (book/ZDT.TOC) is found under a
  // relative directory; the links the reader records (bookmarks, history,
  // results) must lead there from any directory and any other book that
  // shares the work directory, so the book's directory is made complete.
  if (!files.bookDir.empty() && !host::IsPathSeparator(files.bookDir[0]))
    files.bookDir = common::CurrentDirectory() + files.bookDir;

  files.moduleList = files.bookDir + stem + ".MFL";
  files.keywordFile = files.bookDir + stem + ".KYW";
  files.mainFile = files.bookDir + stem + ".TOC";
  files.indexFile = files.bookDir + stem + ".IDX";
}

}  // namespace

bool FindBookFiles(BookFiles& files, const std::string& commandTail,
                   const std::string& programDirectory) {
  // The platform names the program's own directory; ZDT and then ZDK stand
  // in when it cannot.
  std::string programDir = Trim(programDirectory);
  if (programDir.empty()) programDir = Trim(host::GetEnvironment("ZDT"));
  if (programDir.empty()) programDir = Trim(host::GetEnvironment("ZDK"));
  files.programDir = WithTrailingSeparator(programDir);

  std::string bookName = Trim(commandTail);
  if (bookName.empty()) bookName = ReadConfiguredBook(files.programDir);
  const bool named = !bookName.empty();
  if (!named) bookName = "ZDT";
  NameBookFiles(files, bookName);
  // No book given and none here: the kit's own guide, when it is there,
  // rather than an error.  A book named and missing is still the error.
  if (!named && !common::FileReadable(files.mainFile)) {
    const std::string guide = common::KitGuideDirectory(files.programDir);
    if (!guide.empty()) {
      NameBookFiles(files, guide + "ZDT");
      files.guideNotice = "No book given or found: the kit's guide, " + files.bookDir;
    }
  }

  // Beside the program, else in an installed kit's data folder; then the
  // current directory and the search path.
  const std::string helpDir = common::KitFileDirectory(files.programDir, "ZDT.HLP");
  const std::string popupDir = common::KitFileDirectory(files.programDir, "ZDTPOP.HLP");
  files.helpBook = common::FindFileDirectory(helpDir + "ZDT.HLP") + "ZDT.HLP";
  files.popupHelpFile = common::FindFileDirectory(popupDir + "ZDTPOP.HLP") + "ZDTPOP.HLP";

  files.bookTrees = {host::RealDirectory(files.bookDir)};
  for (const std::string* kitFile : {&files.helpBook, &files.popupHelpFile})
    if (common::FileReadable(*kitFile)) files.bookTrees.push_back(host::RealDirectoryOf(*kitFile));

  // A book that cannot be opened leaves nothing behind: the work
  // directories are made only for one that can.
  if (!common::FileReadable(files.mainFile) || !InBookTrees(files, files.mainFile)) return false;
  OpenWorkDirectories(files);
  return true;
}

}  // namespace zdt
