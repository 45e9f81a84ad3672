// Book search: the SEARCH dialog, the search through the word index and the
// full-text scan of module files, writing the results list.
//
// Results file (ResultsFile, "{ZDT}SRC.TMP"), one block appended per search
// (the file is deleted first when "Forget past results" is ticked):
//   ESC "T" "Search Results"
//   "Search " scope " for " description
//   one link per module found:
//     index search:  0x11 name (40, blank padded) ",1" 0x16 " " title " " 0x10
//     scan:          0x11 full file name ",1" 0x16 "  " title (60) " " 0x10
//   "Search cancelled" | "No match found" | "1 file found" | " n files found."
//   an empty line
// The description is each upper-cased word in double quotes joined by
// " and " (index search) or the text in double quotes, with
// " (Case sensitive)" when match case is on (scan).
//
// Scopes: 1 the research history, 2 the previous search results, 3 the
// modules referenced by the document shown, 4 all modules (the module file
// list).  For 1 to 3 the distinct link targets are written to WorkFile and
// that list is searched.
//
// The index (IndexFile) names the candidate modules by their line numbers in
// the module file list; it answers alone unless match case is on, or quick
// search is off and there are several words: then its modules are handed to
// the scan, which decides.  A word with a byte above 127 (é, ü, ß) is not in
// the index, which breaks words there: the index names the modules that
// hold its parts, and a scan of those confirms which hold the word (the
// results are written as the index search writes them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "reader/core/reader_state.h"
#include "reader/search/scan_text.h"

namespace zdt {

constexpr int kScopeHistory = 1, kScopeResults = 2, kScopeReferenced = 3, kScopeAll = 4;

// Ctrl+S: returns the new settings.  After OK the results are shown, or the
// previous document comes back with "No match found" / "Search cancelled".
std::string SearchDialog(ReaderState& state, const std::string& settings);

// One search as OK in the dialog runs it, with these settings (options
// and text as SearchSettings holds them) over the scope: the results shown,
// or the document shown before back.  found is the number of modules found,
// -1 when the user cancelled.  False when nothing was searched (previous
// results were asked for and there are none) or the results could not be
// written (that message is shown).
bool SearchBook(ReaderState& state, const std::string& settings, int scope, int& found);

// The name of a scope as the results describe it.
std::string ScopeName(int scope);

// Both append their block (without the outcome line) to results, lines
// ended by CR LF, and return the number of modules found; ScanSearch returns
// -1 when the user cancelled.  list is a file of module names, one a line.
// The block goes to the results file in one piece afterwards, so that a
// file that cannot be written is reported rather than ending the reader.
int IndexSearch(ReaderState& state, const std::string& settings, const std::string& list,
                const std::string& scopeName, std::string& results);
int ScanSearch(ReaderState& state, const std::string& settings, const std::string& list,
               const std::string& scopeName, std::string& results);
// line and CR LF appended to a results block.
void AddResultLine(std::string& results, const std::string& line);

// The records of the open index whose word begins with term (upper-cased
// here): true and their first and last record numbers, or false.  A term
// longer than a word (20 characters) matches nothing.
bool FindIndexRange(host::RecordFile& index, const std::string& term, long long& first,
                    long long& last);

// The words the index builder keeps from a text, as it cuts a line: for a
// search term with a byte above 127, which it treats as a word break.
std::vector<std::string> IndexWordsOf(std::string_view text);

// The title of a module file ("" when it is missing or has no title line).
std::string ReadModuleTitle(const ReaderState& state, const std::string& name);

// The outcome line of a search that found n modules (-1: cancelled).
std::string OutcomeText(int n);

// What the index search and the scan share.
//
// One term of a scan, as matched (in capitals unless case matters, framed
// for whole words), with its state while a module is read.  The term is
// looked for in a pair of lines only where one of them holds its longest
// run or the first may end in a hyphen (ScanText); a line is prepared only
// when its pair is looked at.
struct ScanTerm {
  ScanTerm(bool matchCase, std::string matched);
  // Before a module's first line; linesStay when the lines handed to
  // TakeLine stay readable until the module's end.
  void Restart(bool linesStay);
  // One text line of the module (no control line): true when the term has
  // been found in it and the line before.
  bool TakeLine(std::string_view line);
  // After the last line: true when the term is found in it.
  bool TakeEnd();

  std::string term;
  ScanText text;
  std::string previous, current, searched;  // kept, so that a line allocates nothing
  std::string_view previousLine;            // the previous line as read, until prepared
  std::string previousCopy;                 // previousLine's bytes when lines do not stay
  bool linesStay = false;
  bool previousPrepared = true;             // previous is previousLine prepared
  bool previousHoldsRun = false;
  bool previousMayJoin = false;  // the previous line may end in a hyphen
  bool found = false;

 private:
  void PreparePrevious();
};
// The file a line of a module list names (QualifyFileName); false for a
// program (".EXE", ".COM"), which the searches skip, and for a file that
// may not be read (CanReadFile).
bool ScannedFile(const ReaderState& state, const std::string& listed, std::string& name);
// The same without asking CanReadFile: the scan's reader asks as it reads.
bool ScannedName(const ReaderState& state, const std::string& listed, std::string& name);
// Reads the module file through files (made with kWholeFileBytes; a file
// it refuses is skipped), with the hint "Searching " + name and Cancel
// offered after every line of it (the cancel box is up), until every term
// has been found (MatchInLine's rule: line by line, a phrase running on into
// the next line).  True when all were; false too for a file that is missing
// or cannot be read, which the searches skip.  title gets the module's
// title as the scan reads it; cancelled is set when the user cancelled.
bool ScanModule(ReaderState& state, BookFileReader& files, const std::string& name,
                std::vector<ScanTerm>& terms, std::string& title, bool& cancelled);

}  // namespace zdt
