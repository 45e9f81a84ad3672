// What zdkindex shows: its PRINT and LOCATE, over host/console_port.h.
//
// The program writes lines as a DOS program does: text is placed at column 1
// of the current row, a new line moves to the next row, and the merge rewrites
// its progress figure in place.  On a terminal that is what happens; when
// standard output is not a terminal the output is plain lines: a rewrite of
// the row becomes a new line, and the merge shows only its final figure.
//
// Errors and warnings are also message lines (host/console_port.h): on
// standard error as "zdkindex: ..." unless that is the screen drawn on.
#pragma once

#include <string_view>

#include "host/console_port.h"

namespace indexer {

class Screen {
 public:
  explicit Screen(host::Console& console) : console_(console) {}

  bool IsTerminal() { return console_.IsTerminal(); }
  // PRINT text; (no new line).
  void Print(std::string_view text);
  // PRINT text (ends the row).
  void PrintLine(std::string_view text = {});
  // LOCATE , 1: back to column 1 of the row on a terminal; a new line
  // otherwise, when the row holds anything.
  void ToColumnOne();
  // Starts a new row unless the cursor is at column 1 already.
  void EndRow();
  void ClearScreen();
  // A message line: line itself on standard error (see above); shown on
  // the screen instead by the caller, as the screen shows it.
  void Message(std::string_view line) { console_.WriteMessage(line); }
  // line on the screen (on a terminal only) and as a message line, on a row
  // of its own.
  void PrintMessage(std::string_view line);
  void Beep() { console_.Beep(); }
  void WaitForKey() { console_.WaitForKey(); }
  bool WaitsForKey() const { return console_.WaitsForKey(); }
  void Flush() { console_.Flush(); }

 private:
  host::Console& console_;
  int column_ = 1;
};

}  // namespace indexer
