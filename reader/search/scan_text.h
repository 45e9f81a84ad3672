// Module text as the full-text scan reads it, made cheap per line: the scan
// of a whole book reads every line of every module, and after each it offers
// Cancel, so each line must cost little more than reading it.
//
// A module file is read as TextInput reads a text file (a line ends at CR
// LF, LF or a lone CR; 0x1A ends the file), from one read of the whole file
// when it is of a module's size.  Each text line is prepared for one term as
// the scan's rules make it: StripMarkup, blanks trimmed, capitals
// (SearchCapitals) unless letter case matters, and the blanking of quotes,
// apostrophes, periods and commas that MatchInLine does for that term.  Then
// MatchBlanked tells whether the term begins in it.
//
// Most lines need not be prepared at all.  A match of the term lies in a
// line's text, or in it and the next line's (joined by a blank, or, after a
// hyphen, directly), so each run of the term without blanks lies whole in
// one of the two texts unless the first ends in a hyphen.  Whether a line's
// text holds the term's longest run can be told from the line's bytes: where
// the bytes of the run's rarest character are, the bytes around are held
// against the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "reader/core/work_files.h"

namespace zdt {

class ScanText {
 public:
  // term is the term as it is matched: in capitals unless matchCase, framed
  // for whole words.
  ScanText(bool matchCase, std::string_view term);

  // The text of one module line, into out.
  void Prepare(std::string_view line, std::string& out);
  // Whether the text Prepare makes of the line holds the term's longest run
  // without blanks (always, for a term of blanks only).
  bool HoldsRun(std::string_view line);
  // Whether the text Prepare makes of the line may end in a hyphen (which
  // joins it to the next line's without a blank).
  bool MayEndInHyphen(std::string_view line) const;

 private:
  // Whether text (with no link marks left) holds the run at one of the
  // places its key byte stands.
  bool HoldsRunAtKey(std::string_view text) const;

  // Trims text and translates it into out.  With stopAtMarkup, true (and
  // out unfinished) as soon as a link byte comes.
  bool Translate(std::string_view text, bool stopAtMarkup, std::string& out) const;

  bool matchCase_;
  unsigned char to_[256];
  bool markup_[256];
  std::string stripped_;
  std::string run_;       // the longest run of the term without blanks
  size_t keyAt_ = 0;      // where in run_ its rarest character is
  std::string keyBytes_;  // the bytes that give that character
  bool anyLine_ = false;  // no run to look for: every line may hold it
};

// A module file larger than this is read line by line instead of whole; no
// module of a book comes near it.
constexpr long long kWholeFileBytes = 1 << 20;

// StripMarkup of line into out, without a new string.
void StripMarkupInto(std::string_view line, std::string& out);

// Calls opened once the file is open, then hands each line of it to take,
// in order, until take returns false or the lines run out.  False when the
// file could not be read: it is missing, a directory or not readable (then
// neither was called), or it failed on the way.
bool ReadModuleLines(const std::string& name, const std::function<void()>& opened,
                     const std::function<bool(std::string_view)>& take);
// The same through the reader of a search, which also tells whether the
// book's file may be read (CanReadFile): false for one it refuses.  opened
// is told whether the lines stay readable until the call returns (the file
// read whole) or each only until the next is handed.
bool ReadModuleLines(BookFileReader& files, const std::string& name,
                     const std::function<void(bool linesStay)>& opened,
                     const std::function<bool(std::string_view)>& take);

}  // namespace zdt
