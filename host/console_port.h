// The console of the line-oriented programs (zdk, zdkindex) as one object
// the program is handed: StandardConsole in a real run, RecordingConsole
// (recording_console.h) in tests, which read back what a run showed.
//
// The operations and their bytes are those of console.h: code page 437 text,
// cursor placement only on a terminal, plain lines elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace host {

class Console {
 public:
  virtual ~Console() = default;
  virtual bool IsTerminal() const = 0;       // output goes to a terminal
  virtual bool InputIsTerminal() const = 0;  // answers are typed, and echoed by the terminal
  virtual void Write(std::string_view cp437Text) = 0;
  void WriteLine(std::string_view cp437Text = {}) {
    Write(cp437Text);
    Write("\n");
  }
  // Back to column 1 of the current row (what a CR in the text would do, had
  // Write not shown it as its glyph).
  virtual void ReturnToColumnOne() = 0;
  // Terminal only; rows and columns count from 1.
  virtual void Locate(int row, int column) = 0;
  virtual void ClearScreen() = 0;
  virtual void ShowCursor(bool visible) = 0;
  virtual void Beep() = 0;
  // Sends what is written to the screen now (a terminal's output waits for
  // a line end otherwise, and a progress bar has none).
  virtual void Flush() = 0;
  // One line of standard input; false at its end.
  virtual bool ReadLine(std::string& line) = 0;
  // One key press when input is a terminal; otherwise returns at once.
  virtual void WaitForKey() = 0;
};

// Standard input and output, through console.h.
class StandardConsole : public Console {
 public:
  bool IsTerminal() const override;
  bool InputIsTerminal() const override;
  void Write(std::string_view cp437Text) override;
  void ReturnToColumnOne() override;
  void Locate(int row, int column) override;
  void ClearScreen() override;
  void ShowCursor(bool visible) override;
  void Beep() override;
  void Flush() override;
  bool ReadLine(std::string& line) override;
  void WaitForKey() override;
};

}  // namespace host
