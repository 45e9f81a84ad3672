// The builder's shared state: settings, derived names, what the phases hand
// on to each other and the files open during a run.  One instance per run,
// passed by reference to every phase.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/console_port.h"
#include "builder/book_file.h"
#include "builder/output_files.h"
#include "builder/work_list.h"
#include "bookformat/book_ceilings.h"
#include "bookformat/work_record.h"
#include "host/files.h"

namespace builder {

struct Settings {
  std::string objectFile;
  std::string destDir;     // ends in "/"
  std::string mainOutput;  // as given; "ZDT.TOC" when empty
  int16_t breakLevel = 0;  // 0 (or anything outside 1-8): the builder chooses
  std::string uniqueId;    // 1-3 characters, no blank
  std::string workDir;     // "" (the current directory) or ends in "/"
  std::string builderDir;  // where the reader's program files are taken from
  // "/B=" on the command line overrides the break level after the scan.
  bool hasBreakOption = false;
  int16_t breakOption = 0;
};

struct DerivedNames {
  std::string mainBase;  // directory + main output cut before its extension
  std::string tocFile, keywordFile, moduleListFile, batchFile;
  // The work lists as the messages name them; each is written to a file of
  // its own beside that name (the host paths below, once created).
  std::string targetListFile, keywordListFile;
  std::string targetListPath, keywordListPath;
  std::string packingListFile, configFile;
  std::string firstModuleFile;  // without directory
};

// Progress display bookkeeping: what the screen shows now, so the bar is
// redrawn only when it grows and titles print once when not on a terminal.
struct ProgressState {
  bool boxShown = false;
  int barCells = -1;
  std::set<std::string> titlesPrinted;
};

struct BuilderState {
  explicit BuilderState(host::Console& c) : console(c) {}

  host::Console& console;
  ProgressState progress;
  Settings settings;
  DerivedNames names;

  // Every warning of the run as one plain line: a terminal's final clear
  // wipes the warnings shown on rows 22 and 23, so they are repeated after it.
  std::vector<std::string> warnings;
  // What a critical error meant, in words, for the line after its number;
  // "" when the number says it all.
  std::string criticalNote;
  // For the closing summary: the files written beside those the packing
  // list names.
  bool configWritten = false;
  int readerFilesCopied = 0;

  // Filled by the scan.
  std::string bookTitle;
  std::vector<std::string> bookAboutLines;  // at most three, 72 characters each
  bool noHeadings = true;
  long long objectCount = 0;
  long long targetCount = 0;
  long long keywordCount = 0;
  // What the book's files will number, from the scan and the targets: the
  // ceilings of the formats are checked on it before a book file is written.
  bookformat::BookShape shape;

  // Module generation.
  int moduleNumber = 0;
  std::string moduleName;
  long long moduleLineCount = 0;
  long long lastHeadingLine = 0;
  std::string lineBuffer;  // the line being built, kept to reuse its storage
  size_t moduleBytesHint = 0;  // the largest module written so far

  // The keyword list in sorted order (its record numbers), from the sort for
  // the keyword index.
  std::vector<int32_t> keywordOrder;
  std::string keywordBuffer;  // a keyword record being appended

  // Link prefix (0x11 file "," line 0x16) of the first target, in object
  // order, of every target id; filled when the targets are assigned.
  // Looked up for every link of the book: a flat table by id (the index in
  // linkPrefixes plus one, 0 for none, an id beyond its end none either)
  // keeps that to one memory access.
  std::vector<int32_t> linkSlots;
  std::vector<std::string> linkPrefixes;

  // The book's files under their temporary names, and the work files.
  // Declared before the open files so that these are closed first.
  OutputFiles output;

  std::unique_ptr<host::RecordFile> objectList;
  // The work lists; the keyword list holds every keyword in the order met.
  WorkList targetList{bookformat::kHeldRecordLength};
  WorkList keywordList{bookformat::kHeldRecordLength};
  std::unique_ptr<BookFile> moduleList;
  std::unique_ptr<BookFile> packingList;
  std::unique_ptr<BookFile> module;
};

}  // namespace builder
