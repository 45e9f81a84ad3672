// Cutting the text of a module into index words.
//
// Each line of a module file is trimmed and loses its link targets (0x11,
// target, 0x16; the visible text stays).  Lines are cut one behind: a line is
// cut when the next one has been read, so that a word broken with "-" at the
// end of a line is joined with the first word of the following line.  Bytes
// below 32 and above 127 are blanks; the link bytes, blank and
// , . ; ' ` ( ) { } [ ] " break words; | ~ and DEL are dropped, except as the
// last character of a line; every other byte from 33 to 122 is part of a
// word.  A word is put in capitals (a-z only) and kept when it has at least
// two characters and is not made of digits and "." alone.  Control lines are
// cut like text lines: their ESC is a blank, so ESC "T" "Getting started"
// gives TGETTING and STARTED.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace indexer {

// Receives every word kept, whole (the 20-character cut is the buffer's).
class WordSink {
 public:
  virtual ~WordSink() = default;
  virtual void AddWord(std::string_view word) = 0;
};

// The line trimmed and with every link target removed.
std::string RemoveLinkTargets(std::string_view line);
// The same into out, whose storage is reused from line to line.
void RemoveLinkTargets(std::string_view line, std::string& out);

class WordCutter {
 public:
  explicit WordCutter(WordSink& sink) : sink_(sink) {}

  void BeginModule();
  void AddLine(std::string_view line);  // as read from the module file
  void EndModule();                     // cuts the last line

 private:
  void CutPendingLine();
  void EndWord(const char* word, size_t length);

  WordSink& sink_;
  std::string pending_;
  std::string following_;
};

// The words kept from a module of these lines, in order.
std::vector<std::string> WordsOfModule(const std::vector<std::string>& lines);

}  // namespace indexer
